/*
 * Looks the level up by name, then makes it the next level before asking for the level state; an
 * unknown name changes nothing but the error.
 */
#include "app/StartInLevel.h"

#include "states/GSManager.h"
#include "states/Game.h"

#include "core/vuzString.h"

bool StartInLevel(const std::string& name, std::string& error)
{
    const int index = Game::GetLevelIdxByName(vuz::core::stringw(name.c_str()).c_str());
    if (index < 0) {
        error = "the level table has no level of that name";
        return false;
    }
    Game::m_nextLevelId = index;
    GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LEVEL, nullptr, true);
    return true;
}
