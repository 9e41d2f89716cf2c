#pragma once

// Touch events as the touchpad hands them to screens and widgets.

#include "client/input/_event.h"

namespace test {

// An event of the given type at (x, y), marked pressed on a press only.
inline lumora::_event touch(int type, int x, int y)
{
    lumora::_event event{};
    event.type = type;
    event.pressed = type == lumora::_event::TYPE_PRESS;
    event.x = x;
    event.y = y;
    return event;
}

} // namespace test
