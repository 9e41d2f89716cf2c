#pragma once

// A 16.16 texture coordinate. An array of them is a GL ES texture-coordinate
// array of two GL_FIXED components with stride 0.

#include <cstdint>

struct GLTvertexUV
{
    std::int32_t u;
    std::int32_t v;
};

static_assert(sizeof(GLTvertexUV) == 8, "texture-coordinate arrays are tightly packed");
