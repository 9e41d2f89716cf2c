#pragma once

namespace lumora {

// A point on the client's 480 x 320 landscape screen.
struct _TouchPoint
{
    int x;
    int y;
};

} // namespace lumora
