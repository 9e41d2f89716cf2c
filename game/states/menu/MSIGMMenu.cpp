/*
 * Runs the four-row pause page over the dimmed level. DoAction answers the chosen row: restart,
 * settings and main menu push a further page onto the pause menu's machine, while resume pops the
 * pause state from GSManager. Shared flags steer it: g_isInterrupted blocks DoAction,
 * g_pausedByInterruption tells Resume that the level's music may have to be started again, and
 * g_bMoveWormFreely is ended by a fresh entry.
 */
#include "states/menu/MSIGMMenu.h"

#include "common/base/DebugPrint.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/LangMgr.h"
#include "states/GSIGMMenu.h"
#include "states/GSLevel.h"
#include "states/GSManager.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LoopCounts.h"
#include "states/MenuText.h"
#include "states/menu/MSDialogConfirmRestartLevel.h"
#include "states/menu/MSDialogConfirmReturnMainMenu.h"
#include "states/menu/MSNewSettingMenu.h"
#include "states/menu/MenuLayout.h"

const char* MSIGMMenu::m_szClassName = "MSIGMMenu";

namespace {

// The layout's positions are 60 design pixels below where the page draws.
const int LAYOUT_RAISE = 60;
// Other languages' rows need more room than Japanese ones.
const int WIDE_GAP_EXTRA = 14;
// Indexed by item id, so the order must follow the ITEM_ values: entry 2 is the settings text
// because ITEM_SETTINGS is 2.
const int PAUSE_ITEM_TEXTS[MSIGMMenu::ITEM_COUNT] = {MSIGMMenu::RESUME_TEXT, MSIGMMenu::RESTART_TEXT,
                                               MSIGMMenu::SETTINGS_TEXT, MSIGMMenu::MAIN_MENU_TEXT};

// The confirmation page of that kind, asking its question.
template <class Dialog> Dialog* NewQuestion(int question)
{
    // The new dialog is handed to the caller, which passes it straight to PushState; nothing on
    // this page keeps or deletes it.
    Dialog* dialog = new Dialog();
    dialog->InitDialog(MenuText(MSIGMMenu::CONFIRM_TITLE_TEXT), MenuText(question), MSDialogConfirm::DIALOG_TYPE,
                       MSDialogConfirm::DIALOG_ALIGN);
    return dialog;
}

} // namespace

MSIGMMenu::MSIGMMenu()
{
    // The smaller of the two, so the window does not ask for more rows than there are.
    m_nMaxVisible = IGM_MAIN_MAX_VISIBLE < ITEM_COUNT ? IGM_MAIN_MAX_VISIBLE : ITEM_COUNT;
}

MSIGMMenu::~MSIGMMenu() {}

void MSIGMMenu::Enter(bool back)
{
    m_nSelected = -1;
    // Clears what an earlier choice left behind, so a row that pushed a further page no longer
    // counts as pending when this page is entered again.
    m_bActionPending = 0;
    m_fActionProgress = 0.0f;
    if (!m_pItems && CreateItems(ITEM_COUNT) != 0)
        return;
    m_pTitle = MenuText(TITLE_TEXT);
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pItems[i].id = i;
        m_pItems[i].text = MenuText(PAUSE_ITEM_TEXTS[i]);
        m_pItems[i].flags = 0;
    }
    ResetVisibleWindow();
    // An entry with back set leaves free movement alone. Otherwise the camera follows the players
    // again, and the flag is cleared even when there is no level.
    if (g_bMoveWormFreely && !back) {
        if (GSLevel* level = Game::GetCurLevel())
            level->m_camera.SetCameraMode(Camera::MODE_FOLLOW_PLAYERS);
        g_bMoveWormFreely = false;
    }
}

void MSIGMMenu::Exit() {}

void MSIGMMenu::Draw(const CMenuStateMachine*) const
{
    // GFX_EndUIRender below closes both branches, so DrawLevelDimmed has to leave the UI render
    // begun, just as GFX_StartUIRender does.
    if (g_gsIGMMenu)
        g_gsIGMMenu->DrawLevelDimmed();
    else
        GFX_StartUIRender();
    const int gap = LangMgr::IsJapanese() ? IGM_MAIN_ITEM_VGAP : IGM_MAIN_ITEM_VGAP + WIDE_GAP_EXTRA;
    DrawAllMenuItems(IGM_MAIN_TITLE_X, IGM_MAIN_TITLE_Y - LAYOUT_RAISE, IGM_MAIN_ITEM_X, IGM_MAIN_ITEM_Y - LAYOUT_RAISE,
                     gap, g_gsIGMMenu ? g_gsIGMMenu->m_pItemSpriteB : nullptr, Font::ALIGN_CENTER);
    GFX_EndUIRender();
}

void MSIGMMenu::DoAction(int id, int)
{
    // Tested ahead of the switch, so an interruption holds back all the rows, resume included.
    if (g_isInterrupted) {
        debug_printf("MSIGMMenu: Do action failed by interruption.\n");
        return;
    }
    switch (id) {
    case ITEM_RESUME:
        Resume();
        break;
    case ITEM_RESTART:
        if (g_gsIGMMenu)
            g_gsIGMMenu->PushState(NewQuestion<MSDialogConfirmRestartLevel>(RESTART_QUESTION_TEXT));
        break;
    case ITEM_SETTINGS:
        if (g_gsIGMMenu)
            g_gsIGMMenu->PushState(new MSNewSettingMenu());
        break;
    case ITEM_MAIN_MENU:
        if (g_gsIGMMenu)
            g_gsIGMMenu->PushState(NewQuestion<MSDialogConfirmReturnMainMenu>(RETURN_QUESTION_TEXT));
        break;
    default:
        break;
    }
}

void MSIGMMenu::Resume()
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    // Sounds are resumed before the IsBGMPlaying test below, so music that comes back this way is
    // not started over.
    sound->ResumeSoundAll();
    // Music the interruption stopped starts again from its beginning; a
    // level resetting after a death starts its own.
    if (g_pausedByInterruption && !Game::m_curLevelBG_Sound.empty()) {
        const vuz::core::stringc music = vuz::core::stringc(MUSIC_PREFIX) + Game::m_curLevelBG_Sound;
        const GSLevel* level = Game::GetCurLevel();
        if (!sound->IsBGMPlaying() && level && !level->m_bDying)
            sound->PlaySoundAsBG(music.c_str(), Loops::FOREVER);
    }
    // Cleared whether or not music was started; otherwise a later resume from an ordinary pause
    // would still be taken for one after an interruption.
    g_pausedByInterruption = false;
    GSManager::GetSingleton()->PopGameState();
}

void MSIGMMenu::OnBack()
{
    CSoundManager* sound = CSoundManager::GetSingleton();
    sound->PlaySound(BROWSE_SOUND, 0, true);
    sound->PlaySound(BACK_SOUND, 0, true);
    GSManager::GetSingleton()->PopGameState();
}
