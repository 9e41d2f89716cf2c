#pragma once

#include "client/input/_TouchPoint.h"

#include <cstdint>

namespace lumora {

// A hit area on the client's screen. The right and bottom edges lie outside.
struct _TouchRect
{
    static constexpr int SCREEN_WIDTH = 480;
    static constexpr int SCREEN_HEIGHT = 320;

    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;

    // The screens' areas are given as ints; they fit the 16-bit fields.
    static _TouchRect Of(int x, int y, int width, int height);

    void Set(short x, short y, short width, short height);
    // A point off the screen is in no rectangle, even one reaching past the
    // screen's edge.
    bool Contain(_TouchPoint point) const;
};

} // namespace lumora
