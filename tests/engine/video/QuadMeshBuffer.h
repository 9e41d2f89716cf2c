#pragma once

// A quad as two triangles in a mesh buffer, for drawing tests.

#include "scene/meshes/CMeshBuffer.h"
#include "video/S3DVertex.h"

#include <vector>

namespace test {

using namespace vuz;

// Two triangles over four vertices.
const u16 QUAD_INDICES[6] = {0, 1, 2, 0, 2, 3};

// A square over the middle half of the window in clip space (identity
// matrices), wound clockwise on screen by QUAD_INDICES.
const f32 QUAD_XY[4][2] = {{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}};

inline std::vector<video::S3DVertex> clipSpaceQuad(video::SColor color = video::SColor(0xFF0000FF))
{
    std::vector<video::S3DVertex> vertices;
    for (const auto& xy : QUAD_XY)
        vertices.emplace_back(xy[0], xy[1], 0, 0, 0, 1, color, 0, 0);
    return vertices;
}

// The engine's own mesh buffer holding one quad.
class QuadMeshBuffer : public scene::CMeshBuffer<video::S3DVertex>
{
public:
    // The red clip-space square, with the mapping hints a test asks for.
    explicit QuadMeshBuffer(scene::E_HARDWARE_MAPPING vertexHint = scene::EHM_NEVER,
                            scene::E_HARDWARE_MAPPING indexHint = scene::EHM_NEVER)
        : QuadMeshBuffer(clipSpaceQuad())
    {
        setHardwareMappingHint(vertexHint, scene::EBT_VERTEX);
        setHardwareMappingHint(indexHint, scene::EBT_INDEX);
    }
    explicit QuadMeshBuffer(const std::vector<video::S3DVertex>& vertices)
    {
        append(vertices.data(), static_cast<u32>(vertices.size()), QUAD_INDICES, 6);
    }
};

} // namespace test
