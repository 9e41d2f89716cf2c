#pragma once

// A 16.16 point in the plane; arrays of them are GL ES vertex arrays of two
// GL_FIXED components.

#include <cstdint>

struct GLTvec2D
{
    std::int32_t x;
    std::int32_t y;
};

static_assert(sizeof(GLTvec2D) == 8, "vertex arrays are tightly packed");
