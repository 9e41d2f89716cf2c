/*
 * Runs the main menu's first page: three item rows handled through the base menu class, plus two
 * buttons that are hit-tested and painted here. Enter resets the single-player state and the
 * input, starts the music if none plays and refills the rows through FillItems. A chosen row
 * arrives by id in DoAction, which pushes the next page onto g_gsMainMenu. Update tests the two
 * buttons when a finger is released, and Draw uses the same zone tests to show them pressed. The
 * sprites come from g_gsMainMenu, so Draw and DoAction do nothing without it.
 */
#include "states/menu/MSMainMenu.h"

#include "common/draw2d/AnimObject2D.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/Font.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/GSMainMenu.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LoopCounts.h"
#include "states/MenuText.h"
#include "states/menu/MSDialogCleanGameData.h"
#include "states/menu/MSDifficultySelectMenu.h"
#include "states/menu/MSInfoMenu.h"
#include "states/menu/MSLevelSelectMenu.h"
#include "states/menu/MSNewSettingMenu.h"
#include "states/menu/MenuLayout.h"

#include <algorithm>

// FillItems reads this on each Enter, so a change made on another page shows once this page is
// entered again.
bool g_bUnlockAllLevel = false;
bool g_bInOnlineGame = false;

const char* MSMainMenu::m_szClassName = "MSMainMenu";

namespace {

const int CONTINUE_TEXT = 54;
const int NEW_GAME_TEXT = 53;
const int SETTINGS_TEXT = 71;
const int CLEAN_DATA_TITLE = 92;
const int CLEAN_DATA_TEXT = 93;
const unsigned CLEAN_DATA_DIALOG_TYPE = 5;
const int CLEAN_DATA_ALIGN = 2;
const wchar_t EMPTY_TITLE[] = L"";

// Logic-screen touch zones, edges included.
const int INFO_LEFT = 14;
const int INFO_RIGHT = 48;
const int INFO_TOP = 273;
const int INFO_BOTTOM = 307;
const int ONLINE_LEFT = 379;
const int ONLINE_RIGHT = 480;
const int ONLINE_TOP = 6;
const int ONLINE_BOTTOM = 33;

// Frames of the buttons sprite, and where the online button is drawn.
const int INFO_FRAME = 2;
const int INFO_PRESSED_FRAME = 3;
const int ONLINE_FRAME = 29;
const int ONLINE_PRESSED_FRAME = 30;
const float ONLINE_X = 940.0f;
const float ONLINE_Y = 10.0f;

// The zone is passed as a function so that Draw can use the very tests that Update uses; without a
// mouse nothing counts as held.
bool FingerHeldOn(const Mouse* mouse, bool (*zone)(int, int))
{
    return mouse && mouse->IsButtonDown(Mouse::TOUCH_BUTTON) && zone(mouse->m_cursorX, mouse->m_cursorY);
}

// A null sprite is skipped, so the rest of the page still draws without its button art.
void Paint(AnimObject2D* sprite, int frame, float x, float y)
{
    if (sprite)
        sprite->PaintFrame(frame, x, y, 0);
}

// Asked before a new game erases the saved progress.
CMenuState* CleanGameDataQuestion()
{
    // The caller hands the new dialog straight to PushState; nothing here keeps a pointer to it.
    MSDialogCleanGameData* dialog = new MSDialogCleanGameData();
    dialog->InitDialog(MenuText(CLEAN_DATA_TITLE), MenuText(CLEAN_DATA_TEXT), CLEAN_DATA_DIALOG_TYPE, CLEAN_DATA_ALIGN);
    return dialog;
}

} // namespace

MSMainMenu::MSMainMenu() {}

MSMainMenu::~MSMainMenu() {}

bool MSMainMenu::IsOnInfoButton(int x, int y)
{
    // Both ends count, so the zone is 35 by 35 points: x = 48 is a hit and x = 49 is not.
    return x >= INFO_LEFT && x <= INFO_RIGHT && y >= INFO_TOP && y <= INFO_BOTTOM;
}

bool MSMainMenu::IsOnOnlineButton(int x, int y)
{
    return x >= ONLINE_LEFT && x <= ONLINE_RIGHT && y >= ONLINE_TOP && y <= ONLINE_BOTTOM;
}

void MSMainMenu::Enter(bool)
{
    GSMainMenu::SetButtonHint(-1, 1, -1);
    g_bInOnlineGame = false;
    Game::m_playerCount = 1;
    // The rows are created once and refilled on every later Enter. If creation fails the rest must
    // be skipped, because FillItems writes through m_pItems.
    if (!m_pItems && CreateItems(ITEM_MAX) != 0)
        return;
    FillItems();
    // A choice still sliding out when a page was pushed over this one is
    // dropped.
    m_bActionPending = 0;
    m_fActionProgress = 0.0f;
    Root* root = Root::GetSingleton();
    // Update acts on a release wherever the press began, so button state left over from the page
    // before is cleared here.
    if (Mouse* mouse = root->GetMouse())
        mouse->ClearAllButtons();
    if (Keyboard* keys = root->GetKeyBoard()) {
        keys->ReleaseAllKeys();
        keys->ClearAllKeys();
    }
    CSoundManager* sound = CSoundManager::GetSingleton();
    // Music that is already playing is left alone, so coming back from another page does not
    // restart it.
    if (sound && !sound->IsBGMPlaying())
        sound->PlaySoundAsBG(MENU_MUSIC, Loops::FOREVER);
}

void MSMainMenu::FillItems()
{
    // A missing layout key reads 0: every item then shows.
    m_nMaxVisible = std::min(MM_MAINMENU_MAX_VISIBLE, ITEM_MAX);
    m_pTitle = EMPTY_TITLE;
    // Either a save or the unlock flag shows the continue row. With neither, the row keeps its
    // place as a hidden item, so new game stays at index 1 and settings at index 2.
    const bool canContinue = Game::HasSaveGameData() || g_bUnlockAllLevel;
    const struct
    {
        int id;
        int text;
        int flags;
    } items[ITEM_MAX] = {{ITEM_CONTINUE, CONTINUE_TEXT, canContinue ? 0 : TMenuItem::HIDDEN_ITEM_FLAGS},
                         {ITEM_NEW_GAME, NEW_GAME_TEXT, 0},
                         {ITEM_SETTINGS, SETTINGS_TEXT, 0}};
    for (int i = 0; i < ITEM_MAX; ++i) {
        m_pItems[i].id = items[i].id;
        m_pItems[i].text = MenuText(items[i].text);
        m_pItems[i].flags = items[i].flags;
    }
    ResetVisibleWindow();
}

void MSMainMenu::Update()
{
    if (IsResourceError())
        return;
    CMenuState::Update();
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse || !mouse->WasButtonReleased(Mouse::TOUCH_BUTTON) || !g_gsMainMenu)
        return;
    if (IsOnOnlineButton(mouse->m_cursorX, mouse->m_cursorY)) {
        // This page and its menu are gone with the change.
        GSManager::GetSingleton()->ChangeGameState(GSManager::GS_LUMORA, nullptr, true);
        return;
    }
    if (IsOnInfoButton(mouse->m_cursorX, mouse->m_cursorY)) {
        g_gsMainMenu->PushState(new MSInfoMenu());
        m_nSelected = 0;
    }
}

void MSMainMenu::Draw(const CMenuStateMachine*) const
{
    if (IsResourceError() || !g_gsMainMenu)
        return;
    GSMainMenu* menu = g_gsMainMenu;
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    GFX_StartUIRender();
    // The figure belongs to the menu, not to this page, so its place is set again each frame
    // before the background call, measured up from the screen's bottom edge.
    if (menu->m_pBottomLeftFigure)
        menu->m_pBottomLeftFigure->m_pos.set(static_cast<float>(GSMainMenu::FIGURE_SIDE),
                                             static_cast<float>(SCREEN_HEIGHT - GSMainMenu::FIGURE_BOTTOM), 0.0f);
    menu->DrawBackGround(false);
    // Both top figures come after the background so that they lie over it.
    if (menu->m_pTopLeftFigure)
        menu->m_pTopLeftFigure->Draw();
    if (menu->m_pTopRightFigure)
        menu->m_pTopRightFigure->Draw();
    Paint(menu->m_pButtons, FingerHeldOn(mouse, IsOnInfoButton) ? INFO_PRESSED_FRAME : INFO_FRAME,
          static_cast<float>(GSMainMenu::MM_MAINMENU_I_BUTTON_X),
          static_cast<float>(GSMainMenu::MM_MAINMENU_I_BUTTON_Y));
    Paint(menu->m_pButtons, FingerHeldOn(mouse, IsOnOnlineButton) ? ONLINE_PRESSED_FRAME : ONLINE_FRAME, ONLINE_X,
          ONLINE_Y);
    Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU);
    // The font comes from the shared FontManager, so its scale is noted before the rows are drawn
    // and put back afterwards.
    const float scale = font ? font->GetScale() : 1.0f;
    // While a chosen action is pending, the highlight changes to the choosing sprite.
    DrawAllMenuItems(MM_MAINMENU_TITLE_X, MM_MAINMENU_TITLE_Y, MM_MAINMENU_ITEM_X, MM_MAINMENU_ITEM_Y,
                     MM_MAINMENU_ITEM_VGAP, m_bActionPending ? menu->m_pHighlightChoosing : menu->m_pHighlight,
                     Font::ALIGN_CENTER, font);
    if (font)
        font->SetScale(scale);
    GFX_EndUIRender();
}

void MSMainMenu::DoAction(int id, int)
{
    if (!g_gsMainMenu)
        return;
    switch (id) {
    case ITEM_CONTINUE:
        g_gsMainMenu->PushState(new MSLevelSelectMenu());
        break;
    case ITEM_NEW_GAME:
        GSMainMenu::SetButtonHint(3, 1, -1);
        // Only a real save brings up the question. With the unlock flag set and no save, continue
        // is shown but new game goes straight to the difficulty page.
        g_gsMainMenu->PushState(Game::HasSaveGameData() ? CleanGameDataQuestion()
                                                        : static_cast<CMenuState*>(new MSDifficultySelectMenu()));
        break;
    case ITEM_SETTINGS:
        GSMainMenu::SetButtonHint(3, 1, -1);
        g_gsMainMenu->PushState(new MSNewSettingMenu());
        break;
    default:
        break;
    }
}
