#include "states/menu/MSDialogConfirmRestartLevel.h"

#include "ai/framework/LevelType.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"

const char* MSDialogConfirmRestartLevel::m_szClassName = "MSDialogConfirmRestartLevel";

namespace {

const wchar_t* const FIRST_BUNGEE_LEVEL = L"bungee_01";

// The level to start again: in the bungee levels, the round being played.
int RestartTarget(const GSLevel& level)
{
    if (Game::m_curLevelType != LEVEL_TYPE_BUNGEE)
        return Game::GetCurLevelId();
    const int first = Game::GetLevelIdxByName(FIRST_BUNGEE_LEVEL);
    // Without that level the restart leaves for the main menu, never for
    // a level made of the round alone.
    return first < 0 ? GSLevel::NO_NEXT_LEVEL : first + level.m_round;
}

} // namespace

void MSDialogConfirmRestartLevel::DoAction(int result, int)
{
    if (result != RESULT_YES) {
        OnBack();
        return;
    }
    if (GSLevel* level = Game::GetCurLevel())
        level->EndLevel(RestartTarget(*level), GSLevel::NO_EXIT_ANIMATION, false);
    GSManager::GetSingleton()->PopGameState();
}
