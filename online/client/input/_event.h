#pragma once

#include <cstdint>

namespace lumora {

// The frame's touch, passed by value to every screen and widget.
struct _event
{
    enum Type
    {
        TYPE_NONE = 0,
        TYPE_PRESS = 1,
        TYPE_RELEASE = 2,
        TYPE_HELD = 3
    };

    // 1 only on the frame the touch went down.
    uint8_t pressed;
    int type;
    // On the 480 x 320 landscape screen.
    int x;
    int y;
};

} // namespace lumora
