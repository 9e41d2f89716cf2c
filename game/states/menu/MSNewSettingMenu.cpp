/*
 * Runs the settings page: three rows that open the sound, control and language pages, and above
 * them a switch for banner messages that is not one of the rows. Enter measures the switch's label
 * and derives m_nToggleX, which both the touch test and Draw rely on. A tap in Update flips the
 * live setting at once and starts m_nToggleCounter, which blocks further taps and times the
 * pressed picture and the state text. The setting reaches the stored options only in Exit.
 */
#include "states/menu/MSNewSettingMenu.h"

#include "common/base/DebugPrint.h"
#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/ASprite.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Mouse.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BackButton.h"
#include "states/CMenuStateMachine.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/MenuText.h"
#include "states/menu/MSControlMenu.h"
#include "states/menu/MSNewLanguageMenu.h"
#include "states/menu/MSOptionMenu.h"
#include "states/menu/MenuLayout.h"
#include "states/menu/MenuPageOwner.h"

const char* MSNewSettingMenu::m_szClassName = "MSNewSettingMenu";

namespace {

const char* const TOGGLE_SPRITE_FILE = "data/2d/menu_resource.bsprite";
const int SETTING_ITEM_TEXTS[MSNewSettingMenu::ITEM_COUNT] = {22, 70, 12};

// The switch's touch column about half its design x, and its rows (logic).
const int TOGGLE_LEFT = 80;
const int TOGGLE_RIGHT = 50;
const int TOGGLE_TOP = 50;
const int TOGGLE_BOTTOM = 100;
// Where a held finger shows the idle switch pressed.
const int TOGGLE_HELD_TOP = 130;
const int TOGGLE_HELD_BOTTOM = 180;
// A banner label wider than this is centred on the screen's left part.
const int TOGGLE_SHIFT = 150;
const int TOGGLE_ART_WIDTH = 300;
const int TOGGLE_ABOVE_ROW = 40;
const int PAUSE_LABEL_WIDTH = 300;
// The layout's title and rows against where this page draws them.
const int TITLE_RAISE = 14;
const int ROWS_LOWER = 150;
const int GAP_LESS = 6;
const int JAPANESE_GAP_LESS = 14;
const unsigned STATE_COLOR = 0xFFFFFF00;
const unsigned PLAIN_COLOR = 0xFFFFFFFF;

} // namespace

MSNewSettingMenu::MSNewSettingMenu()
    : m_pBackButton(nullptr), m_pBannerItem(nullptr), m_pToggleSprite(nullptr), m_nToggleX(0), m_nToggleCounter(-1)
{
}

MSNewSettingMenu::~MSNewSettingMenu()
{
    SAFE_DELETE(m_pBackButton);
    // Allocated with new[] in Enter, although it holds a single item, so it needs the array form
    // of delete.
    SAFE_DELETE_ARRAY(m_pBannerItem);
    SAFE_DELETE(m_pToggleSprite);
}

void MSNewSettingMenu::RefreshLua()
{
    if (HasMenuLayout())
        ReadMenuLayout();
}

void MSNewSettingMenu::Enter(bool)
{
    // Comes first because the switch's position below is computed from layout values.
    RefreshLua();
    if (!m_pBannerItem)
        m_pBannerItem = new TMenuItem[1]();
    const int err = CreateItems(ITEM_COUNT);
    GAME_ASSERT_TEXT_AT(err == 0, "err == 0 && \"Create MSNewSettingMenu items error.\"", __LINE__);
    m_pTitle = MenuText(TITLE_TEXT);
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pItems[i].id = i;
        // Texts are fetched on each Enter, so the rows follow a language changed since the last
        // one.
        m_pItems[i].text = MenuText(SETTING_ITEM_TEXTS[i]);
        m_pItems[i].flags = 0;
    }
    m_pBannerItem->id = ITEM_BANNER;
    m_pBannerItem->text = MenuText(BANNER_TEXT);
    // The visible window is set by hand to cover all three rows, indexes 0 to 2, so nothing
    // scrolls.
    m_nMaxVisible = ITEM_COUNT;
    m_nFirstVisible = 0;
    m_nLastVisible = ITEM_COUNT - 1;
    m_nCursor = 0;
    m_nSelected = -1;
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
    // In every branch m_nToggleX is the right edge of the label. In the pause menu the label is
    // centred 150 left of IGM_MAIN_ITEM_X: a width of 340 puts the edge 20 right of it, and a
    // width of 260 puts it 20 left.
    const int width = GetOneMenuItemWidth(m_pBannerItem->text);
    if (width > SCREEN_WIDTH / 2)
        m_nToggleX = SCREEN_WIDTH / 2 - TOGGLE_SHIFT + width / 2;
    else if (MenuPageOwner::InPauseMenu())
        m_nToggleX = IGM_MAIN_ITEM_X + (width - PAUSE_LABEL_WIDTH) / 2;
    else
        m_nToggleX = MM_OPTION_ITEM_X;
    // -1 means idle, so the switch takes a tap at once after entering.
    m_nToggleCounter = -1;
    if (!m_pToggleSprite) {
        m_pToggleSprite = new AnimObject2D();
        if (!m_pToggleSprite->TryLoad(TOGGLE_SPRITE_FILE, true))
            SAFE_DELETE(m_pToggleSprite);
    }
}

void MSNewSettingMenu::Exit()
{
    // Starts from a copy of the stored options so that saving changes only the banner setting.
    OPTION_DATA options = *Game::GetOptionData();
    options.bannerMessages = IsBannerMessageEnabled() ? 1 : 0;
    Game::SaveOptionData(options);
    // The next Enter loads the sprite again, while the back button is kept until the page is
    // destroyed.
    SAFE_DELETE(m_pToggleSprite);
}

void MSNewSettingMenu::DoAction(int id, int)
{
    CMenuStateMachine* machine = MenuPageOwner::Machine();
    if (!machine)
        return;
    switch (id) {
    case ITEM_SOUND:
        debug_printf("Item Sound selected.\n");
        machine->PushState(new MSOptionMenu());
        break;
    case ITEM_CONTROL:
        debug_printf("Item Control selected.\n");
        machine->PushState(new MSControlMenu());
        break;
    case ITEM_LANGUAGE:
        machine->PushState(new MSNewLanguageMenu());
        break;
    default:
        break;
    }
}

bool MSNewSettingMenu::InToggleColumn(int x) const
{
    // The column reaches further left than right: an m_nToggleX of 600 halves to 300 and accepts x
    // from 220 to 350.
    return x >= m_nToggleX / 2 - TOGGLE_LEFT && x <= m_nToggleX / 2 + TOGGLE_RIGHT;
}

void MSNewSettingMenu::Update()
{
    CMenuState::Update();
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    const bool tapped = mouse && mouse->WasButtonReleased(0) && InToggleColumn(mouse->m_cursorX)
                        && mouse->m_cursorY >= TOGGLE_TOP && mouse->m_cursorY <= TOGGLE_BOTTOM;
    // A tap counts only when idle. The counter then drops by one per update through 0 to -1, so a
    // second tap during that time changes nothing.
    if (tapped && m_nToggleCounter < 0) {
        SetBannerMessageEnabled(!IsBannerMessageEnabled());
        PlayMenuSound("SFX/BROWSE");
        PlayMenuSound("SFX/WORMHOP2");
        m_nToggleCounter = TOGGLE_BUSY;
    } else if (m_nToggleCounter >= 0) {
        --m_nToggleCounter;
    }
    if (!m_pBackButton)
        return;
    m_pBackButton->Update();
    // While a chosen row's action is pending, a tap on the back button is ignored so that the two
    // cannot both take effect.
    if (!m_bActionPending)
        m_pBackButton->ClickIfTapped(mouse);
}

void MSNewSettingMenu::Draw(const CMenuStateMachine*) const
{
    MenuPageOwner::BeginDraw();
    const bool inPause = MenuPageOwner::InPauseMenu();
    const int titleX = inPause ? IGM_MAIN_ITEM_X : MM_OPTION_TITLE_X;
    const int itemX = inPause ? IGM_MAIN_ITEM_X : MM_OPTION_ITEM_X;
    // The rows sit 6 closer than the layout's gap, and 20 closer in Japanese.
    int gap = MM_OPTION_ITEM_VGAP - GAP_LESS;
    if (LangMgr::IsJapanese())
        gap -= JAPANESE_GAP_LESS;
    // The rows are moved down by 150 because the layout's first row position, MM_OPTION_ITEM_Y, is
    // taken by the banner label and its switch.
    DrawAllMenuItems(titleX, MM_OPTION_TITLE_Y - TITLE_RAISE, itemX, MM_OPTION_ITEM_Y + ROWS_LOWER, gap,
                     MenuPageOwner::ItemSprite(m_bActionPending != 0), MenuPageOwner::TitleAlign());

    if (m_pBannerItem) {
        const int width = GetOneMenuItemWidth(m_pBannerItem->text);
        // Must agree with Enter: both forms end the label at m_nToggleX, where the switch begins.
        // For a wide label, the half screen minus half the width minus 150, plus the full width,
        // is the value Enter stored.
        const int x = width > SCREEN_WIDTH / 2 ? SCREEN_WIDTH / 2 - width / 2 - TOGGLE_SHIFT : m_nToggleX - width;
        DrawOneMenuItem(m_pBannerItem, x, MM_OPTION_ITEM_Y, Font::ALIGN_LEFT, false, true, 1.0f);
    }

    if (m_pToggleSprite) {
        const Mouse* mouse = Root::GetSingleton()->GetMouse();
        const bool held = mouse && mouse->IsButtonDown(0) && InToggleColumn(mouse->m_cursorX)
                          && mouse->m_cursorY >= TOGGLE_HELD_TOP && mouse->m_cursorY <= TOGGLE_HELD_BOTTOM;
        // After a tap the counter alone decides: pressed while it is high, released as it runs
        // down, even if a finger is still on the switch. A held finger matters only when idle.
        const bool pressed = m_nToggleCounter >= TOGGLE_PRESSED_FROM || (m_nToggleCounter == -1 && held);
        m_pToggleSprite->PaintFrame(pressed ? TOGGLE_PRESSED_FRAME : TOGGLE_FRAME,
                                    static_cast<float>(m_nToggleX + TOGGLE_ART_WIDTH),
                                    static_cast<float>(MM_OPTION_ITEM_Y - TOGGLE_ABOVE_ROW), ASprite::FLAG_MIRROR_X);
    }

    // The state word stays hidden after a tap until the counter has run down far enough, so the
    // new word does not appear at the moment of the press.
    if (m_nToggleCounter <= TOGGLE_TEXT_UNTIL) {
        if (Font* font = FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU)) {
            font->SetFontColor(STATE_COLOR);
            // Half of the 300-wide art is added so that the word sits in the middle of the switch.
            font->DrawText(MenuText(IsBannerMessageEnabled() ? BANNER_ON_TEXT : BANNER_OFF_TEXT),
                           m_nToggleX + TOGGLE_ART_WIDTH / 2, MM_OPTION_ITEM_Y, Font::ALIGN_CENTER, -1, nullptr, 0);
            // The font is shared, so the plain colour is put back for whatever is drawn next.
            font->SetFontColor(PLAIN_COLOR);
        }
    }
    MenuPageOwner::EndDraw(m_pBackButton);
}
