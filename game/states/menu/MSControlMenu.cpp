/*
 * Runs the page that sets the tilt sensitivity and the pad scheme. Enter places the slider to suit
 * the main or the pause menu, loads the sprites and sets the slider from the current setting.
 * Update puts changes from the slider and the scheme buttons straight into the live settings, so
 * Exit has only to copy those into the options and save them. Exit also frees the slider, the
 * sprites and the back button, and Enter makes them anew when the page opens again.
 */
#include "states/menu/MSControlMenu.h"

#include "common/base/GameAssert.h"
#include "common/base/LoadFault.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Mouse.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "common/text/FontManager.h"
#include "common/text/LangMgr.h"
#include "states/BackButton.h"
#include "states/CMenuStateMachine.h"
#include "states/Game.h"
#include "states/GameSounds.h"
#include "states/MenuSprites.h"
#include "states/MenuText.h"
#include "states/menu/MenuLayout.h"
#include "states/menu/MenuPageLayout.h"
#include "states/menu/MenuPageOwner.h"
#include "states/menu/ScrollBar.h"

const char* MSControlMenu::m_szClassName = "MSControlMenu";

namespace {

// Indexed by item id: 86 for motion, 87 for calibrate, 88 for scheme.
const int ITEM_TEXTS[MSControlMenu::ITEM_COUNT] = {86, 87, 88};
// The slider's design y; its x is the pages' (MenuPageLayout.h).
const int BAR_Y = 210;
const int MAIN_ITEM_LEFT = 20;
// The scheme buttons: design positions, and their touch zones (logic
// pixels, ends included) over the main menu and over the level.
const int MAIN_FIXED_X = 620;
const int MAIN_FLOATING_X = 820;
const int PAUSE_FIXED_X = 470;
const int PAUSE_FLOATING_X = 670;
const int SCHEME_Y = 480;
struct SchemeZones
{
    int fixedLeft, fixedRight, floatingLeft, floatingRight, top, bottom;
};
// The zones are tested against the mouse's cursor and are separate from the drawing positions
// above, so moving a button means changing both.
const SchemeZones MAIN_ZONES = {230, 290, 320, 380, 210, 280};
const SchemeZones PAUSE_ZONES = {165, 225, 250, 310, 210, 279};
// The scheme row's label, below the motion row.
const int SCHEME_ROW_GAPS = 3;
const int SCHEME_ROW_RAISE = 20;

// Gives null when the file cannot be loaded, so the sprite must be tested before painting;
// otherwise the caller owns it.
AnimObject2D* LoadSprite(const char* file)
{
    AnimObject2D* sprite = new AnimObject2D();
    if (!sprite->TryLoad(file, true))
        SAFE_DELETE(sprite);
    return sprite;
}

} // namespace

MSControlMenu::MSControlMenu()
    : m_pCurrentMenuStateMachine(nullptr), m_pMotionBar(nullptr), m_fMotionValue(0.0f), m_nLastBarValue(0),
      m_bChanged(false), m_pBackButton(nullptr), m_pStickSprite(nullptr), m_pMenuSprite(nullptr), m_nTitleX(0),
      m_nItemX(0)
{
}

MSControlMenu::~MSControlMenu()
{
    SAFE_DELETE(m_pMotionBar);
    SAFE_DELETE(m_pBackButton);
    SAFE_DELETE(m_pStickSprite);
    SAFE_DELETE(m_pMenuSprite);
}

void MSControlMenu::RefreshLua()
{
    if (HasMenuLayout())
        ReadMenuLayout();
}

int MSControlMenu::SchemeAt(int x, int y)
{
    // The same point can mean another scheme in the other menu: (250, 240) gives 0 in the main
    // menu but 1 in the pause menu.
    const SchemeZones& zones = MenuPageOwner::InPauseMenu() ? PAUSE_ZONES : MAIN_ZONES;
    if (y < zones.top || y > zones.bottom)
        return -1;
    if (x >= zones.fixedLeft && x <= zones.fixedRight)
        return 0;
    if (x >= zones.floatingLeft && x <= zones.floatingRight)
        return 1;
    return -1;
}

void MSControlMenu::Enter(bool)
{
    RefreshLua();
    const int err = CreateItems(ITEM_COUNT);
    GAME_ASSERT_TEXT_AT(err == 0, "err == 0 && \"Create MSControlMenu items error.\"", __LINE__);
    m_pTitle = MenuText(TITLE_TEXT);
    for (int i = 0; i < ITEM_COUNT; ++i) {
        m_pItems[i].id = i;
        m_pItems[i].text = MenuText(ITEM_TEXTS[i]);
        m_pItems[i].flags = 0;
    }
    m_nMaxVisible = ITEM_COUNT;
    m_nFirstVisible = 0;
    m_nLastVisible = ITEM_COUNT - 1;
    m_nCursor = 0;
    m_nSelected = -1;
    m_pCurrentMenuStateMachine = MenuPageOwner::Machine();

    if (!m_pMotionBar)
        m_pMotionBar = new ScrollBar();
    // Taken before the slider loads its sprite, so that a failure below can be reported from this
    // point on.
    const unsigned faultMark = LoadFault::Mark();
    if (MenuPageOwner::InPauseMenu()) {
        m_pMotionBar->Init(PAUSE_BAR_X, BAR_Y);
        m_nTitleX = IGM_MAIN_ITEM_X;
        m_nItemX = IGM_MAIN_ITEM_X;
    } else {
        m_pMotionBar->Init(MAIN_BAR_X, BAR_Y);
        m_nTitleX = MM_OPTION_TITLE_X;
        m_nItemX = MM_OPTION_ITEM_X - MAIN_ITEM_LEFT;
    }
    // Without the slider's sprite the page is in error: the rest of the setup is skipped and
    // Update does nothing.
    if (!m_pMotionBar->m_pSprite) {
        SetResourceErrorOfLoad(faultMark, ScrollBar::SPRITE_FILE);
        return;
    }
    // A failed load here is no page error; Draw just leaves the scheme buttons out.
    if (!m_pStickSprite)
        m_pStickSprite = LoadSprite(STICK_SPRITE_FILE);
    if (!m_pMenuSprite)
        m_pMenuSprite = LoadSprite(MENU_SPRITE_FILE);

    // Shifts the setting to the slider's range of 0 to 1: a setting of 0 puts the slider at 0.5,
    // the middle.
    m_fMotionValue = GetMotionSensor() + OPTION_DATA::MOTION_OFFSET;
    m_pMotionBar->SetValueShare(m_fMotionValue);
    m_bChanged = false;
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
}

void MSControlMenu::Exit()
{
    // Starts from the current options so that those not set on this page keep their values.
    OPTION_DATA options = *Game::GetOptionData();
    options.touchpadMode = static_cast<vuz::s16>(touchpad_mode);
    const float motion = GetMotionSensor() + OPTION_DATA::MOTION_OFFSET;
    // The cast drops the fraction, so the added 0.5 rounds to nearest: 49.7 becomes 50.2 and is
    // stored as 50.
    options.motionSensor = static_cast<vuz::s16>(motion * OPTION_DATA::STORED_SCALE + 0.5f);
    options.reorientation = IsReorientationEnabled() ? 1 : 0;
    Game::SaveOptionData(options);
    SAFE_DELETE(m_pBackButton);
    SAFE_DELETE(m_pStickSprite);
    SAFE_DELETE(m_pMenuSprite);
    SAFE_DELETE(m_pMotionBar);
}

bool MSControlMenu::UpdateSchemeButtons()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    // A slider drag that strays over a scheme button must not switch the scheme.
    if (!mouse || !mouse->IsButtonDown(0) || g_isSlideBarDragging >= 1)
        return true;
    const int scheme = SchemeAt(mouse->m_cursorX, mouse->m_cursorY);
    if (scheme < 0)
        return true;
    // After a switch, a finger still held on the button ends up here on the next frames, so the
    // sounds play once per switch.
    if (scheme == touchpad_mode)
        return false;
    touchpad_mode = scheme;
    PlayMenuSound("SFX/BROWSE");
    PlayMenuSound("SFX/WORMHOP2");
    return true;
}

void MSControlMenu::Update()
{
    if (IsResourceError() || !m_pMotionBar)
        return;
    // Read before the bar updates, since the comparison below is what detects a move.
    m_nLastBarValue = m_pMotionBar->m_nValue;
    m_pMotionBar->Update();
    if (m_pMotionBar->m_nValue != m_nLastBarValue) {
        m_fMotionValue = m_pMotionBar->GetValueShare();
        SetMotionSensor(m_fMotionValue - OPTION_DATA::MOTION_OFFSET);
        m_bChanged = true;
    }
    // The setting follows the slider during the drag, but the sound waits until the slider is let
    // go.
    if (m_bChanged && !m_pMotionBar->m_bDragging) {
        PlayMenuSound("SFX/MENUBAR");
        m_bChanged = false;
    }
    if (!UpdateSchemeButtons() || !m_pBackButton)
        return;
    m_pBackButton->Update();
    m_pBackButton->ClickIfTapped(Root::GetSingleton()->GetMouse());
}

void MSControlMenu::Draw(const CMenuStateMachine*) const
{
    MenuPageOwner::BeginDraw();
    DrawMenuTitle(FontManager::GetSingleton()->GetFont(FontManager::FONT_MENU), m_nTitleX, MM_OPTION_TITLE_Y,
                  MenuPageOwner::TitleAlign());
    if (m_pItems) {
        // The item x is the label's centre: half the text's width is taken off and the text is
        // drawn from its left edge.
        TMenuItem* motion = &m_pItems[ITEM_MOTION];
        DrawOneMenuItem(motion, m_nItemX - GetOneMenuItemWidth(motion->text) / 2, MM_OPTION_ITEM_Y, Font::ALIGN_LEFT,
                        false, true, 1.0f);
    }
    if (MenuPageOwner::InMainMenu() || MenuPageOwner::InPauseMenu()) {
        if (m_pItems) {
            TMenuItem* scheme = &m_pItems[ITEM_SCHEME];
            DrawOneMenuItem(scheme, m_nItemX - GetOneMenuItemWidth(scheme->text) / 2,
                            MM_OPTION_ITEM_Y + SCHEME_ROW_GAPS * MM_OPTION_ITEM_VGAP - SCHEME_ROW_RAISE,
                            Font::ALIGN_LEFT, false, true, 1.0f);
        }
        if (m_pStickSprite) {
            const bool inPause = MenuPageOwner::InPauseMenu();
            const float fixedX = static_cast<float>(inPause ? PAUSE_FIXED_X : MAIN_FIXED_X);
            const float floatingX = static_cast<float>(inPause ? PAUSE_FLOATING_X : MAIN_FLOATING_X);
            const float y = static_cast<float>(SCHEME_Y);
            m_pStickSprite->PaintFrame(FIXED_SCHEME_FRAME, fixedX, y, 0);
            m_pStickSprite->PaintFrame(FLOATING_SCHEME_FRAME, floatingX, y, 0);
            // Painted after both plain buttons, so that the chosen look lies over the plain one.
            if (touchpad_mode == 0)
                m_pStickSprite->PaintFrame(FIXED_SCHEME_CHOSEN_FRAME, fixedX, y, 0);
            else
                m_pStickSprite->PaintFrame(FLOATING_SCHEME_CHOSEN_FRAME, floatingX, y, 0);
        }
    }
    MenuPageOwner::EndDraw(m_pBackButton, m_pMotionBar);
}
