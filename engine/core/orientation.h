#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace core {

// Quarter turns of the screen, numbered as the driver's orientations:
// 0 upright, 1 minus 90 degrees, 2 180 degrees, 3 90 degrees.
// width and height are those of the upright screen.

// Turns a point by the orientation: for 1, (x, y) becomes (height - y, x).
// An unknown orientation leaves the point as it is and returns false.
bool orientPoint(u32 orientation, s32 width, s32 height, s32& x, s32& y);

// Undoes orientPoint for the same orientation and size.
bool orientPointBack(u32 orientation, s32 width, s32 height, s32& x, s32& y);

} // namespace core
} // namespace vuz
