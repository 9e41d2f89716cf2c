/*
 * Keeps two frames of touch state and derives an event from the difference. Update must run once a
 * frame before SetTouchEvent, which only reads what it stored.
 */
#include "client/input/CLumoraTouchpad.h"

namespace lumora {

namespace {
// Far beyond any screen; keeps the conversion defined for wild values.
const float COORDINATE_LIMIT = 100000.0f;

int truncated(float value)
{
    // Written as a negation so that NaN, which fails every comparison, lands here and gives 0.
    if (!(value > -COORDINATE_LIMIT))
        return value < 0 ? -static_cast<int>(COORDINATE_LIMIT) : 0;
    if (value > COORDINATE_LIMIT)
        return static_cast<int>(COORDINATE_LIMIT);
    return static_cast<int>(value);
}
} // namespace

CLumoraTouchpad::CLumoraTouchpad()
    : m_updateCount(0), m_current{0, 0}, m_previous{0, 0}, m_down(false), m_downBefore(false), m_pressFrame(0),
      m_pressFrameCopy(0)
{
}

void CLumoraTouchpad::Update(float x, float y, bool down)
{
    ++m_updateCount;
    // The old state is saved before it is overwritten. A touch pressed at (10, 20) and then held
    // at (15, 20) still reports (10, 20) in that second frame.
    m_previous = m_current;
    m_downBefore = m_down;
    m_current = {truncated(x), truncated(y)};
    m_down = down;
    if (m_down && !m_downBefore) {
        // A press reports where it happened.
        m_previous = m_current;
        m_pressFrame = m_updateCount;
    } else {
        m_pressFrameCopy = m_pressFrame;
    }
}

void CLumoraTouchpad::SetTouchEvent(_event& event) const
{
    event.pressed = m_down && !m_downBefore ? 1 : 0;
    if (m_down && m_downBefore)
        event.type = _event::TYPE_HELD;
    else if (m_downBefore)
        event.type = _event::TYPE_RELEASE;
    else if (m_down)
        event.type = _event::TYPE_PRESS;
    else
        event.type = _event::TYPE_NONE;
    const _TouchPoint position = GetPosition();
    event.x = position.x;
    event.y = position.y;
}

// The axes are swapped and one is flipped: a stored (100, 50) becomes (50, 220).
_TouchPoint CLumoraTouchpad::GetPosition() const { return {m_previous.y, SCREEN_HEIGHT - m_previous.x}; }

} // namespace lumora
