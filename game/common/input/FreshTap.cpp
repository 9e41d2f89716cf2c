#include "common/input/FreshTap.h"

#include "common/input/Mouse.h"

bool FreshTap::Tapped(const Mouse& mouse)
{
    const bool pressed = mouse.WasButtonPressed(Mouse::TOUCH_BUTTON);
    const bool released = mouse.WasButtonReleased(Mouse::TOUCH_BUTTON);
    // Pressed and let go within the frame is a tap when the button ended up:
    // a release and then a press leave a fresh finger still down.
    const bool tapped = released && (m_pressSeen || (pressed && mouse.IsButtonUp(Mouse::TOUCH_BUTTON)));
    m_pressSeen = (m_pressSeen || pressed) && !tapped;
    return tapped;
}
