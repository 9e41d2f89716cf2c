/*
 * Lets the player pick the game's language by touching a button, and stores the choice on leaving.
 * Update maps a held finger to a language through LanguageAt and hands it to ChangeLanguage, which
 * loads the new string table through SwitchLanguage and runs Enter again to refresh the title. The
 * language in use lives in LangMgr, not in the page, so Draw and Exit ask for it there. Enter must
 * run before OnBack can pop the page, since it fetches the state machine.
 */
#include "states/menu/MSNewLanguageMenu.h"

#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BackButton.h"
#include "states/CMenuStateMachine.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/LoopCounts.h"
#include "states/menu/MenuLayout.h"
#include "states/menu/MenuPageOwner.h"

const char* MSNewLanguageMenu::m_szClassName = "MSNewLanguageMenu";

namespace {

const char* const SPRITE_FILE = "data/2d/menu_resource.bsprite";
const int SPRITE_ANIM = 3;

// The buttons' touch zones, logic pixels, ends included.
struct LanguageZone
{
    int language;
    int left, right, top, bottom;
};
// Each entry names its language, so the order here is free; NAME_TEXTS below is indexed by the
// language id and must follow the ids.
const LanguageZone ZONES[LangMgr::LANG_COUNT] = {
    {LangMgr::LANG_EN, 126, 234, 76, 124},  {LangMgr::LANG_FR, 256, 359, 76, 124},
    {LangMgr::LANG_IT, 156, 264, 141, 189}, {LangMgr::LANG_DE, 281, 389, 141, 189},
    {LangMgr::LANG_ES, 186, 294, 211, 259}, {LangMgr::LANG_JP, 311, 419, 211, 259},
};
// Menu texts of the language names, by language id.
const int NAME_TEXTS[LangMgr::LANG_COUNT] = {16, 17, 20, 18, 19, 21};
// Where a press arms the back button, logic pixels, ends included.
const int ARM_RIGHT = 120;
const int ARM_TOP = 250;
const int ARM_BOTTOM = 319;

} // namespace

MSNewLanguageMenu::MSNewLanguageMenu()
    : m_pCurrentMenuStateMachine(nullptr), m_pBackButton(nullptr), m_pLanguageSprite(nullptr), m_bBackArmed(false)
{
}

MSNewLanguageMenu::~MSNewLanguageMenu()
{
    SAFE_DELETE(m_pBackButton);
    SAFE_DELETE(m_pLanguageSprite);
}

bool MSNewLanguageMenu::SwitchLanguage(int id)
{
    const char* file = LangMgr::GetLangResPath(id);
    // The table is tried before anything changes, so a file that cannot be loaded leaves both the
    // language id and the strings as they were.
    if (!LangMgr::IsStringResLoadable(file, LangMgr::MENU_STRING_COUNT))
        return false;
    LangMgr::SetLangId(id);
    return LangMgr::LoadStringRes(file, LangMgr::TEXT_MENU, LangMgr::MENU_STRING_COUNT);
}

int MSNewLanguageMenu::LanguageAt(int x, int y)
{
    // The zones do not touch each other: (200, 100) is inside the English button, while (245, 100)
    // falls in the gap between 234 and 256 and gives -1.
    for (const LanguageZone& zone : ZONES)
        if (x >= zone.left && x <= zone.right && y >= zone.top && y <= zone.bottom)
            return zone.language;
    return -1;
}

void MSNewLanguageMenu::Enter(bool)
{
    m_nSelected = -1;
    // Fetched on every Enter, because ChangeLanguage may just have loaded another string table.
    m_pTitle = LangMgr::GetString(LangMgr::TEXT_MENU, TITLE_TEXT);
    m_pCurrentMenuStateMachine = MenuPageOwner::Machine();
    GAME_ASSERT_TEXT_AT(m_pCurrentMenuStateMachine, "m_pCurrentMenuStateMachine", __LINE__);
    // ChangeLanguage calls Enter while the page is open, so the sprite and the back button are
    // made only when absent.
    if (!m_pLanguageSprite) {
        m_pLanguageSprite = new AnimObject2D();
        if (m_pLanguageSprite->TryLoad(SPRITE_FILE, true)) {
            m_pLanguageSprite->SetAnimation(SPRITE_ANIM, Loops::FOREVER, true);
            m_pLanguageSprite->m_playing = true;
        } else {
            // A null sprite marks the failed load: Draw then leaves out the buttons, and the next
            // Enter tries again.
            SAFE_DELETE(m_pLanguageSprite);
        }
    }
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
}

void MSNewLanguageMenu::Exit()
{
    // Starts from a copy of the stored options so that saving changes only the language.
    OPTION_DATA options = *Game::GetOptionData();
    options.language = static_cast<vuz::s16>(LangMgr::GetLangId());
    Game::SaveOptionData(options);
    SAFE_DELETE(m_pBackButton);
    SAFE_DELETE(m_pLanguageSprite);
}

void MSNewLanguageMenu::ChangeLanguage(int id)
{
    // Update calls this on each frame a finger stays on a button. The comparison with the current
    // id keeps the table from being reloaded and the sounds from being repeated.
    if (id >= 0 && id < LangMgr::LANG_COUNT && id != LangMgr::GetLangId() && SwitchLanguage(id)) {
        PlayMenuSound("SFX/BROWSE");
        PlayMenuSound("SFX/WORMHOP2");
    }
    Enter(false);
}

const wchar_t* MSNewLanguageMenu::UpdateLanguageText(int)
{
    return LangMgr::GetString(LangMgr::TEXT_MENU, NAME_TEXTS[LangMgr::GetLangId()]);
}

void MSNewLanguageMenu::Update()
{
    CMenuState::Update();
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (!mouse)
        return;
    const int x = mouse->m_cursorX;
    const int y = mouse->m_cursorY;
    // Acts on a held finger rather than a release, and only while the menu is current.
    if (MenuPageOwner::IsMenuCurrent() && mouse->IsButtonDown(0)) {
        const int language = LanguageAt(x, y);
        if (language >= 0)
            ChangeLanguage(language);
    }
    // Every press sets the flag afresh, so one left armed by a release outside the tap corner
    // lasts only until the next press. A press at (60, 300) arms it; one at (200, 300) clears it.
    if (mouse->WasButtonPressed(0))
        m_bBackArmed = x >= 0 && x <= ARM_RIGHT && y >= ARM_TOP && y <= ARM_BOTTOM;
    if (!m_pBackButton)
        return;
    if (m_bBackArmed && mouse->WasButtonReleased(0) && BackButton::IsInTapCorner(x, y)) {
        m_pBackButton->OnClick();
        m_bBackArmed = false;
    }
    m_pBackButton->Update();
}

void MSNewLanguageMenu::Draw(const CMenuStateMachine*) const
{
    MenuPageOwner::BeginDraw();
    const int titleX = MenuPageOwner::InPauseMenu() ? IGM_MAIN_ITEM_X : MM_OPTION_TITLE_X;
    DrawMenuTitle(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU), titleX, MM_OPTION_TITLE_Y,
                  MenuPageOwner::TitleAlign());
    if (m_pLanguageSprite) {
        m_pLanguageSprite->PaintFrame(GRID_FRAME, 0.0f, 0.0f, 0);
        // The pressed button is painted over the grid. Language id 0 gives frame 15 and id 5 gives
        // frame 25, just before the grid's own frame 26.
        m_pLanguageSprite->PaintFrame(FIRST_PRESSED_FRAME + 2 * LangMgr::GetLangId(), 0.0f, 0.0f, 0);
    }
    MenuPageOwner::EndDraw(m_pBackButton);
}

// The page has no items.
void MSNewLanguageMenu::DoAction(int, int) {}

void MSNewLanguageMenu::OnBack()
{
    PlayMenuSound("SFX/BROWSE");
    PlayMenuSound("SFX/WORMHOP2");
    if (m_pCurrentMenuStateMachine)
        m_pCurrentMenuStateMachine->PopState();
}
