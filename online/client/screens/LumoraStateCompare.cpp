#include "client/screens/LumoraStateCompare.h"

#include "client/app/LumoraStateHandler.h"
#include "client/graphics/CLumoraASprite.h"
#include "client/screens/LumoraGameInfo.h"

#include <cstring>

namespace {
const int MENU_SPRITE = 0;
const int BACKGROUND_FRAME = 0;
} // namespace

LumoraStateCompare::LumoraStateCompare(LumoraStateHandler* handler, const char* friendName, int friendTrophyScore,
                                       lumora::CGLImage* friendAvatar)
    : LumoraState(handler, true), m_friendName(), m_friendTrophyScore(friendTrophyScore),
      m_friendAvatar(friendAvatar), m_subState(SUB_WAIT), m_previousSubState(SUB_WAIT), m_friendGames(nullptr),
      m_friendGameCount(0), m_commonIds(nullptr), m_commonCount(0), m_commonGames(nullptr), m_trophyTotals(nullptr),
      m_shownCounts(nullptr), m_loadIndex(0), m_trophyIconIndex(0), m_expectOwn(false)
{
    EnableGo(false);
    if (friendName)
        std::strncpy(m_friendName, friendName, NAME_SIZE - 1);
    Start();
}

LumoraStateCompare::~LumoraStateCompare()
{
    delete[] m_friendGames;
    delete[] m_commonIds;
    delete[] m_commonGames;
    delete[] m_trophyTotals;
    delete[] m_shownCounts;
}

void LumoraStateCompare::Start() { m_commonCount = 0; }

void LumoraStateCompare::Paint()
{
    m_handler->ClearScreen();
    if (CLumoraASprite* sprite = m_handler->GetASprite(MENU_SPRITE))
        sprite->PaintFrame(m_handler->GetGraphics(), BACKGROUND_FRAME, 0, 0, 0);
    LumoraState::Paint();
}
