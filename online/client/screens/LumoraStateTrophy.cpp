#include "client/screens/LumoraStateTrophy.h"

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"

namespace {
const int MENU_SPRITE = 0;
const int BACKGROUND_FRAME = 0;
} // namespace

LumoraStateTrophy::LumoraStateTrophy(LumoraStateHandler* handler) : LumoraState(handler, true) { EnableGo(false); }

void LumoraStateTrophy::Paint()
{
    m_handler->ClearScreen();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(m_handler->GetGraphics(), BACKGROUND_FRAME, 0, 0, 0);
    LumoraState::Paint();
}
