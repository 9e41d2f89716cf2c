#include "states/menu/MSDialogConfirmReturnMainMenu.h"

#include "common/sound/CSoundManager.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameSounds.h"

const char* MSDialogConfirmReturnMainMenu::m_szClassName = "MSDialogConfirmReturnMainMenu";

void MSDialogConfirmReturnMainMenu::DoAction(int result, int)
{
    if (result != RESULT_YES) {
        OnBack();
        return;
    }
    // The level ends with no next level on its next update, which leaves
    // for the main menu.
    if (GSLevel* level = Game::GetCurLevel())
        level->EndLevel(GSLevel::NO_NEXT_LEVEL, GSLevel::NO_EXIT_ANIMATION, false);
    GSManager::GetSingleton()->PopGameState();
    CSoundManager::GetSingleton()->PlaySound(CHOOSE_SOUND, 0, true);
}
