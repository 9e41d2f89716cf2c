#pragma once

#include "core/vuzTypes.h"

namespace vuz {
namespace video {

// How a primitive list's indices are read.
enum E_PRIMITIVE_TYPE : s32 {
    EPT_POINTS = 0,
    EPT_LINE_STRIP = 1,
    EPT_LINE_LOOP = 2,
    EPT_LINES = 3,
    EPT_TRIANGLE_STRIP = 4,
    EPT_TRIANGLE_FAN = 5,
    EPT_TRIANGLES = 6,
    EPT_QUAD_STRIP = 7,
    EPT_QUADS = 8,
    EPT_POLYGON = 9,
    EPT_POINT_SPRITES = 10,
};

} // namespace video
} // namespace vuz
