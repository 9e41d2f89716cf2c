/*
 * Draws the menus' back button and turns a tap on it into a step back. A page passes the mouse to
 * ClickIfTapped; a release in the corner reaches OnClick, which plays the sounds and records the
 * click, and Update then pops the state of whichever menu exists. Drawing reads the mouse on its
 * own, just to choose the frame.
 */
#include "states/BackButton.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "states/CMenuStateMachine.h"
#include "states/GSIGMMenu.h"
#include "states/GSMainMenu.h"
#include "states/GameSounds.h"

namespace {

const int POS_X = 120;
const int POS_Y = 580;
// Where a finger presses it, on the logic screen, ends included.
const int PRESS_RIGHT = 70;
const int PRESS_TOP = 250;
// One row lower than the tap area: a finger at y = 320 shows the pressed frame, but a release
// there is no click.
const int PRESS_BOTTOM = 320;
// Where the pages take a release as a tap on it.
const int TAP_RIGHT = 70;
const int TAP_TOP = 250;
const int TAP_BOTTOM = 319;

const char* const CLICK_SOUND = "SFX/WORMHOP2";

bool IsPressed(const Mouse* mouse)
{
    if (!mouse || !mouse->IsButtonDown(0))
        return false;
    const int x = mouse->m_cursorX;
    const int y = mouse->m_cursorY;
    return x >= 0 && x <= PRESS_RIGHT && y >= PRESS_TOP && y <= PRESS_BOTTOM;
}

} // namespace

BackButton::BackButton() : m_pMenuSprite(nullptr), m_clicked(false)
{
    m_posX = POS_X;
    m_posY = POS_Y;
}

BackButton::~BackButton()
{
    Release();
}

// Marked initialised whatever the loading gave: a sprite that did not load
// paints nothing.
void BackButton::Initialize()
{
    if (m_initialized)
        return;
    m_pMenuSprite = new AnimObject2D();
    m_pMenuSprite->Load(MENU_SPRITE_FILE, true);
    m_initialized = true;
}

void BackButton::Release()
{
    // Makes a second call harmless, as when the destructor follows an explicit Release.
    if (!m_initialized)
        return;
    SAFE_DELETE(m_pMenuSprite);
    m_initialized = false;
}

void BackButton::Update()
{
    if (!m_inputEnabled || (!g_gsMainMenu && !g_gsIGMMenu) || !m_clicked)
        return;
    if (g_gsMainMenu)
        g_gsMainMenu->PopState();
    if (g_gsIGMMenu)
        g_gsIGMMenu->PopState();
}

void BackButton::Draw(bool ownPass)
{
    if (!m_drawEnabled || (!g_gsMainMenu && !g_gsIGMMenu))
        return;
    // With ownPass false, the UI pass around the paint is the caller's business.
    if (ownPass)
        GFX_StartUIRender();
    const int frame = IsPressed(Root::GetSingleton()->GetMouse()) ? FRAME_PRESSED : FRAME_RELEASED;
    if (m_pMenuSprite)
        m_pMenuSprite->PaintFrame(frame, static_cast<float>(m_posX), static_cast<float>(m_posY), 0);
    if (ownPass)
        GFX_EndUIRender();
}

void BackButton::OnClick()
{
    // While a slide bar is dragged, a release in the corner does not count as a click.
    if (!m_inputEnabled || g_isSlideBarDragging > 0)
        return;
    CSoundManager::GetSingleton()->PlaySound(BROWSE_SOUND, 0, true);
    CSoundManager::GetSingleton()->PlaySound(CLICK_SOUND, 0, true);
    m_clicked = true;
}

bool BackButton::IsInTapCorner(int x, int y)
{
    return x >= 0 && x <= TAP_RIGHT && y >= TAP_TOP && y <= TAP_BOTTOM;
}

void BackButton::ClickIfTapped(const Mouse* mouse)
{
    // Acts on the release, judged by where the cursor is then, not by where the press began.
    if (mouse && mouse->WasButtonReleased(0) && IsInTapCorner(mouse->m_cursorX, mouse->m_cursorY))
        OnClick();
}
