#pragma once

// Just enough of a mesh buffer for a driver to draw a quad as two triangles,
// keep its mapping hints and own a driver binding.

#include "scene/IMeshBuffer.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

#include <utility>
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

class QuadMeshBuffer : public scene::IMeshBuffer
{
public:
    // The red clip-space square, with the mapping hints a test asks for.
    explicit QuadMeshBuffer(scene::E_HARDWARE_MAPPING vertexHint = scene::EHM_NEVER,
                            scene::E_HARDWARE_MAPPING indexHint = scene::EHM_NEVER)
        : QuadMeshBuffer(clipSpaceQuad())
    {
        VertexHint = vertexHint;
        IndexHint = indexHint;
    }
    explicit QuadMeshBuffer(std::vector<video::S3DVertex> vertices) : Vertices(std::move(vertices)) {}

    video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return video::EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_STANDARD; }
    const void* getVertices() const override { return Vertices.data(); }
    void* getVertices() override { return Vertices.data(); }
    u32 getVertexCount() const override { return static_cast<u32>(Vertices.size()); }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const void* getIndices() const override { return Indices; }
    void* getIndices() override { return Indices; }
    u32 getIndexCount() const override { return 6; }
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    void recalculateBoundingBox() override {}
    const core::vector3df* getPosition(u32 i) const override { return i < getVertexCount() ? &Vertices[i].Pos : nullptr; }
    core::vector3df* getPosition(u32 i) override { return i < getVertexCount() ? &Vertices[i].Pos : nullptr; }
    const core::vector3df* getNormal(u32 i) const override { return i < getVertexCount() ? &Vertices[i].Normal : nullptr; }
    core::vector3df* getNormal(u32 i) override { return i < getVertexCount() ? &Vertices[i].Normal : nullptr; }
    const core::vector2df* getTCoords(u32 i, u32 set) const override
    {
        return i < getVertexCount() && set == 0 ? &Vertices[i].TCoords : nullptr;
    }
    core::vector2df* getTCoords(u32 i, u32 set) override
    {
        return i < getVertexCount() && set == 0 ? &Vertices[i].TCoords : nullptr;
    }
    void append(const void* const, u32, const u16* const, u32) override {}
    void append(const IMeshBuffer* const) override {}
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return VertexHint; }
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return IndexHint; }
    void setHardwareMappingHint(scene::E_HARDWARE_MAPPING hint, scene::E_BUFFER_TYPE buffer) override
    {
        if (buffer & scene::EBT_VERTEX)
            VertexHint = hint;
        if (buffer & scene::EBT_INDEX)
            IndexHint = hint;
    }
    void setDirty(scene::E_BUFFER_TYPE) override {}
    u32 getChangedID_Vertex() const override { return 0; }
    u32 getChangedID_Index() const override { return 0; }

private:
    std::vector<video::S3DVertex> Vertices;
    u16 Indices[6] = {QUAD_INDICES[0], QUAD_INDICES[1], QUAD_INDICES[2],
                      QUAD_INDICES[3], QUAD_INDICES[4], QUAD_INDICES[5]};
    scene::E_HARDWARE_MAPPING VertexHint = scene::EHM_NEVER;
    scene::E_HARDWARE_MAPPING IndexHint = scene::EHM_NEVER;
    video::SMaterial Material;
    core::aabbox3df Box;
};

} // namespace test
