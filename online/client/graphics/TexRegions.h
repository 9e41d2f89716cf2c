#pragma once

// One batch region of the GL renderer: the quads of one texture in one
// colour, drawn together.

#include "client/math/GLTvec3D.h"
#include "client/math/GLTvertexUV.h"

#include <cstdint>

namespace lumora {

struct TexRegions
{
    static constexpr int MAX_QUADS = 512;
    static constexpr int MAX_VERTICES = 4 * MAX_QUADS;

    GLTvec3D vertices[MAX_VERTICES];
    GLTvertexUV texCoords[MAX_VERTICES];
    std::int16_t texture;
    std::uint16_t quadCount;
    std::uint32_t colour;
};

} // namespace lumora
