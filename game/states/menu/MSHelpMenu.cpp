/*
 * Shows the tutorial pictures while holding just the current one as a driver texture. Update turns
 * a tap released in the arrows' row into a click on the back button or a call to TurnTo, which
 * gives the old texture back and fetches the new page's. Draw paints the picture, the back button
 * and whichever arrows lead somewhere. Exit frees nothing, so a re-entry shows the page last read.
 */
#include "states/menu/MSHelpMenu.h"

#include "common/base/GameAssert.h"
#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "core/position2d.h"
#include "states/BackButton.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/MenuSprites.h"
#include "states/menu/HelpPageLayout.h"
#include "video/IVideoDriver.h"

const char* MSHelpMenu::m_szClassName = "MSHelpMenu";

const char* const MSHelpMenu::k_TUTORAL_NAME[MSHelpMenu::PAGE_COUNT] = {
    "data/2d/tutorial_01.png", "data/2d/tutorial_03.png", "data/2d/tutorial_04.png", "data/2d/tutorial_05.png",
    "data/2d/tutorial_06.png", "data/2d/tutorial_07.png", "data/2d/tutorial_08.png"};

namespace {

const char* const TURN_SOUND = "SFX/BROWSE";

using namespace HelpPageLayout;

// Where the arrows are painted, design units.
const float PREVIOUS_X = 300.0f;
const float NEXT_X = 480.0f;
const float ARROWS_Y = 580.0f;

bool Within(int v, int low, int high) { return v >= low && v <= high; }

// Whether a finger is down on the arrow's zone.
bool Held(const Mouse* mouse, int left, int right)
{
    // The lower limit here is HELD_ROW_BOTTOM, while Update tests taps against ROW_BOTTOM, so the
    // pressed look and the tap each have their own zone.
    return mouse && mouse->IsButtonDown(0) && Within(mouse->m_cursorX, left, right)
           && Within(mouse->m_cursorY, ROW_TOP, HELD_ROW_BOTTOM);
}

} // namespace

MSHelpMenu::MSHelpMenu()
    : m_pArrows(new AnimObject2D()), m_nPage(0), m_pPicture(nullptr), m_pBackButton(nullptr),
      m_pCurrentMenuStateMachine(nullptr)
{
    m_pArrows->Load(MENU_SPRITE_FILE, true);
}

MSHelpMenu::~MSHelpMenu()
{
    SAFE_DELETE(m_pArrows);
    SAFE_DELETE(m_pBackButton);
    // The texture belongs to the driver, so it is removed there and not deleted here.
    if (m_pPicture && CurrentDriver())
        CurrentDriver()->removeTexture(m_pPicture);
}

void MSHelpMenu::Enter(bool)
{
    m_nSelected = -1;
    // On a re-entry the picture is still held and is not fetched again; one that came back null is
    // asked for once more.
    if (!m_pPicture && CurrentDriver())
        m_pPicture = CurrentDriver()->getTexture(k_TUTORAL_NAME[m_nPage]);
    m_pCurrentMenuStateMachine = g_gsMainMenu ? static_cast<const CMenuStateMachine*>(g_gsMainMenu) : g_gsIGMMenu;
    GAME_ASSERT_TEXT_AT(m_pCurrentMenuStateMachine, "m_pCurrentMenuStateMachine", __LINE__);
    if (!m_pBackButton) {
        m_pBackButton = new BackButton();
        m_pBackButton->Initialize();
    }
}

// The page is used as an index into the name table without a check, so callers must keep it
// between 0 and 6, as Update does.
void MSHelpMenu::TurnTo(int page)
{
    m_nPage = page;
    vuz::video::IVideoDriver* driver = CurrentDriver();
    if (driver) {
        // The old texture goes before the next is fetched, so the page does not hold two at once.
        // If the new one comes back null, the page has still turned and Draw leaves the picture
        // out.
        if (m_pPicture)
            driver->removeTexture(m_pPicture);
        m_pPicture = driver->getTexture(k_TUTORAL_NAME[m_nPage]);
    }
    CSoundManager::GetSingleton()->PlaySound(TURN_SOUND, 0, true);
}

void MSHelpMenu::Update()
{
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    // Acting on the release leaves time for the pressed frame to show. The else chain lets one tap
    // do one thing, and the page limits make the next zone idle on page 6 and the previous zone
    // idle on page 0.
    if (mouse && mouse->WasButtonReleased(0) && Within(mouse->m_cursorY, ROW_TOP, ROW_BOTTOM)) {
        const int x = mouse->m_cursorX;
        if (Within(x, BACK_LEFT, BACK_RIGHT) && m_pBackButton)
            m_pBackButton->OnClick();
        else if (Within(x, NEXT_LEFT, NEXT_RIGHT) && m_nPage < PAGE_COUNT - 1)
            TurnTo(m_nPage + 1);
        else if (Within(x, PREVIOUS_LEFT, PREVIOUS_RIGHT) && m_nPage > 0)
            TurnTo(m_nPage - 1);
    }
    if (m_pBackButton)
        m_pBackButton->Update();
}

void MSHelpMenu::Draw(const CMenuStateMachine*) const
{
    GFX_StartUIRender();
    vuz::video::IVideoDriver* driver = CurrentDriver();
    if (driver && m_pPicture) {
        driver->beginScene2D();
        driver->draw2DImage(m_pPicture, vuz::core::position2d<vuz::s32>(0, 0));
        driver->endScene2D();
    }
    const CMenuStateMachine* owner = m_pCurrentMenuStateMachine;
    // The owner noted in Enter is compared with the current menu pointers, not dereferenced, so a
    // menu that has since gone just hides the button.
    const bool inMenu = owner && (owner == g_gsMainMenu || owner == g_gsIGMMenu);
    if (inMenu && m_pBackButton)
        m_pBackButton->Draw(false);
    const Mouse* mouse = Root::GetSingleton()->GetMouse();
    if (m_nPage > 0)
        m_pArrows->PaintFrame(Held(mouse, PREVIOUS_LEFT, PREVIOUS_RIGHT) ? ARROW_PRESSED_FRAME : PREVIOUS_FRAME,
                              PREVIOUS_X, ARROWS_Y, 0);
    if (m_nPage < PAGE_COUNT - 1)
        m_pArrows->PaintFrame(Held(mouse, NEXT_LEFT, NEXT_RIGHT) ? ARROW_PRESSED_FRAME : NEXT_FRAME, NEXT_X,
                              ARROWS_Y, 0);
    GFX_EndUIRender();
}
