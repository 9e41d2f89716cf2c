#include "client/screens/LumoraStateFriends.h"

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"

namespace {
const int MENU_SPRITE = 0;
const int BACKGROUND_FRAME = 0;
} // namespace

LumoraStateFriends::LumoraStateFriends(LumoraStateHandler* handler, char* picked)
    : LumoraState(handler, true), m_picked(picked)
{
    EnableGo(false);
    if (m_picked)
        m_picked[0] = '\0';
}

void LumoraStateFriends::Paint()
{
    m_handler->ClearScreen();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(m_handler->GetGraphics(), BACKGROUND_FRAME, 0, 0, 0);
    LumoraState::Paint();
}
