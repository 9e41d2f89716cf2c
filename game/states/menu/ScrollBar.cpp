#include "states/menu/ScrollBar.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Keyboard.h"
#include "common/input/Mouse.h"
#include "common/runtime/Root.h"
#include "core/rect.h"
#include "states/CMenuStateMachine.h"
#include "video/IVideoDriver.h"

namespace {

const int BAR_FRAME = 11;
const int FILL_FRAME = 12;
const int KNOB_FRAME = 24;

// Design pixels per logic pixel, and back.
const float DESIGN_PER_LOGIC = 2.25f;
const float LOGIC_PER_DESIGN = 4.0f / 9.0f;
// Logic pixels of the fill's width that the knob never reaches.
const float BAR_END = 20.0f;
// The knob's centre from the bar's position, logic pixels.
const int KNOB_CENTER_X = -25;
const int KNOB_CENTER_Y = 15;
// A press this close to the knob's centre (squared logic pixels) grabs it.
const int GRAB_DISTANCE_SQUARED = 199;
// The fill is clipped from the bar's left edge to this far right of the
// knob's position, design pixels (the logic rectangle's edges below).
const float CLIP_LEFT = -100.0f;
const float CLIP_RIGHT = -80.0f;
// Frames a released slider still counts as dragged.
const int DRAG_AFTERGLOW = 5;

} // namespace

ScrollBar::ScrollBar() : m_nValue(0), m_nX(0), m_nY(0), m_pSprite(nullptr), m_bDragging(false), m_nLastTouchX(0) {}

ScrollBar::~ScrollBar() { Release(); }

void ScrollBar::Init(int x, int y)
{
    m_nX = x;
    m_nY = y;
    m_bDragging = false;
    m_nLastTouchX = 0;
    if (m_pSprite)
        return;
    m_pSprite = new AnimObject2D();
    // A slider without its picture draws nothing and does not move.
    if (!m_pSprite->TryLoad(SPRITE_FILE, true))
        SAFE_DELETE(m_pSprite);
}

void ScrollBar::Release() { SAFE_DELETE(m_pSprite); }

float ScrollBar::GetBarWidth() const
{
    if (!m_pSprite)
        return 0.0f;
    const float width = m_pSprite->GetFrameWidth(FILL_FRAME) / DESIGN_PER_LOGIC - BAR_END;
    return width > 0.0f ? width : 0.0f;
}

float ScrollBar::GetValueShare() const
{
    // The knob stops at the whole pixel below the width.
    const int end = static_cast<int>(GetBarWidth());
    if (end <= 0)
        return 0.0f;
    const float share = static_cast<float>(m_nValue) / end;
    return share < 0.0f ? 0.0f : (share > 1.0f ? 1.0f : share);
}

void ScrollBar::SetValueShare(float share)
{
    const float width = GetBarWidth();
    const int value = static_cast<int>(width * share);
    const int end = static_cast<int>(width);
    m_nValue = value < 0 ? 0 : (value > end ? end : value);
}

int ScrollBar::KnobCenterX() const { return m_nX * 4 / 9 + m_nValue + KNOB_CENTER_X; }

int ScrollBar::KnobCenterY() const { return m_nY * 4 / 9 + KNOB_CENTER_Y; }

void ScrollBar::AddToValue(int delta)
{
    const float value = static_cast<float>(m_nValue + delta);
    const float width = GetBarWidth();
    m_nValue = static_cast<int>(value < 0.0f ? 0.0f : (value > width ? width : value));
}

void ScrollBar::Update()
{
    Root* root = Root::GetSingleton();
    const Keyboard* keys = root->GetKeyBoard();
    if (m_bDragging && keys) {
        if (keys->IsKeyDown(GAME_KEY_LEFT))
            AddToValue(-1);
        if (keys->IsKeyDown(GAME_KEY_RIGHT))
            AddToValue(1);
    }
    if (g_isSlideBarDragging > 0)
        --g_isSlideBarDragging;
    const Mouse* mouse = root->GetMouse();
    if (!mouse)
        return;
    if (m_bDragging) {
        if (mouse->IsButtonUp(0)) {
            m_bDragging = false;
            return;
        }
        AddToValue(mouse->m_cursorX - m_nLastTouchX);
        m_nLastTouchX = mouse->m_cursorX;
        g_isSlideBarDragging = DRAG_AFTERGLOW;
    } else if (mouse->WasButtonPressed(0)) {
        const int dx = mouse->m_cursorX - KnobCenterX();
        const int dy = mouse->m_cursorY - KnobCenterY();
        m_bDragging = dx * dx + dy * dy <= GRAB_DISTANCE_SQUARED;
        m_nLastTouchX = mouse->m_cursorX;
    }
}

void ScrollBar::Draw()
{
    if (!m_pSprite)
        return;
    const float x = static_cast<float>(m_nX);
    const float y = static_cast<float>(m_nY);
    const float knobX = x + m_nValue * DESIGN_PER_LOGIC;
    m_pSprite->PaintFrame(BAR_FRAME, x, y, 0);
    // The pass batches sprite quads: what is batched is drawn before the
    // clip changes, so that the clip holds the fill alone.
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
    if (driver) {
        if (graphics)
            graphics->Flush2DCache();
        const vuz::core::rect<int> clip(static_cast<int>((x + CLIP_LEFT) * LOGIC_PER_DESIGN),
                                        static_cast<int>(y * LOGIC_PER_DESIGN),
                                        static_cast<int>((knobX + CLIP_RIGHT) * LOGIC_PER_DESIGN),
                                        static_cast<int>((y + m_pSprite->GetFrameHeight(FILL_FRAME)) * LOGIC_PER_DESIGN));
        driver->setScissor(clip);
    }
    m_pSprite->PaintFrame(FILL_FRAME, x, y, 0);
    if (driver) {
        if (graphics)
            graphics->Flush2DCache();
        driver->resetScissor();
    }
    m_pSprite->PaintFrame(KNOB_FRAME, knobX, y, 0);
}
