#pragma once

// Reading back the client's logical 480 x 320 screen from the 320 x 480
// portrait window it is turned onto: logical pixel (x, y) is window pixel
// (319 - y, x) from the top, GL row 479 - x from the bottom.

#include "engine/video/GLPixels.h"

namespace test {

inline Pixel logicalPixel(int x, int y)
{
    return readPixel(319 - y, 479 - x);
}

} // namespace test
