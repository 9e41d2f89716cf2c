/*
 * Changes to a game state by id, after storing the named level, if there is one, as the next to
 * play.
 */
#include "app/StartInState.h"

#include "states/GSManager.h"
#include "states/Game.h"

#include "core/vuzString.h"

bool StartInState(int state, const std::string& levelName, std::string& error)
{
    if (!levelName.empty()) {
        const int index = Game::GetLevelIdxByName(vuz::core::stringw(levelName.c_str()).c_str());
        if (index < 0) {
            error = "the level table has no level of that name";
            return false;
        }
        Game::m_nextLevelId = index;
    }
    // A negative id means the level state; other ids are cast without a range check.
    const GSManager::GameStateName id = state < 0 ? GSManager::GS_LEVEL : static_cast<GSManager::GameStateName>(state);
    GSManager::GetSingleton()->ChangeGameState(id, nullptr, true);
    return true;
}
