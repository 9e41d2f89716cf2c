#include "states/menu/MSDialogConfirmReturnMainMenu.h"

#include "common/sound/CSoundManager.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"

const char* MSDialogConfirmReturnMainMenu::m_szClassName = "MSDialogConfirmReturnMainMenu";

namespace {
const char* const CHOOSE_SOUND = "SFX/MENUOK";
const int NO_LEVEL = -1;
const int NO_ANIMATION = -1;
} // namespace

void MSDialogConfirmReturnMainMenu::DoAction(int result, int)
{
    if (result != RESULT_YES) {
        OnBack();
        return;
    }
    // The level ends with no next level on its next update, which leaves
    // for the main menu.
    if (GSLevel* level = Game::GetCurLevel())
        level->EndLevel(NO_LEVEL, NO_ANIMATION, false);
    GSManager::GetSingleton()->PopGameState();
    CSoundManager::GetSingleton()->PlaySound(CHOOSE_SOUND, 0, true);
}
