/*
 * Acts on the answer to the erase question: a yes clears the progress and opens the difficulty
 * page, other answers go back.
 */
#include "states/menu/MSDialogCleanGameData.h"

#include "states/GSMainMenu.h"
#include "states/Game.h"
#include "states/menu/MSDifficultySelectMenu.h"

const char* MSDialogCleanGameData::m_szClassName = "MSDialogCleanGameData";

namespace {
const int PROGRESS_ROW = 0;
} // namespace

void MSDialogCleanGameData::DoAction(int result, int)
{
    if (result != RESULT_YES) {
        OnBack();
        return;
    }
    Game::CleanGameData(PROGRESS_ROW);
    // Comes after the clearing, so that the emptied data is what gets written.
    Game::FlushSaveGameData();
    if (g_gsMainMenu)
        g_gsMainMenu->ChangeState(new MSDifficultySelectMenu());
}
