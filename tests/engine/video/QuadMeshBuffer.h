#pragma once

// Just enough of a mesh buffer for the driver to draw a quad as two triangles
// (and to own a driver binding).

#include "scene/IMeshBuffer.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

#include <utility>
#include <vector>

namespace test {

using namespace vuz;

class QuadMeshBuffer : public scene::IMeshBuffer
{
public:
    explicit QuadMeshBuffer(std::vector<video::S3DVertex> vertices) : Vertices(std::move(vertices)) {}
    video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return video::EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_STANDARD; }
    const void* getVertices() const override { return Vertices.data(); }
    void* getVertices() override { return Vertices.data(); }
    u32 getVertexCount() const override { return static_cast<u32>(Vertices.size()); }
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const void* getIndices() const override
    {
        static const u16 indices[6] = {0, 1, 2, 0, 2, 3};
        return indices; }
    void* getIndices() override { return nullptr; }
    u32 getIndexCount() const override { return 6; }
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }
    void recalculateBoundingBox() override {}
    const core::vector3df* getPosition(u32 i) const override { return &Vertices[i].Pos; }
    core::vector3df* getPosition(u32 i) override { return &Vertices[i].Pos; }
    const core::vector3df* getNormal(u32 i) const override { return &Vertices[i].Normal; }
    core::vector3df* getNormal(u32 i) override { return &Vertices[i].Normal; }
    const core::vector2df* getTCoords(u32 i, u32) const override { return &Vertices[i].TCoords; }
    core::vector2df* getTCoords(u32 i, u32) override { return &Vertices[i].TCoords; }
    void append(const void* const, u32, const u16* const, u32) override {}
    void append(const IMeshBuffer* const) override {}
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return scene::EHM_NEVER; }
    scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return scene::EHM_NEVER; }
    void setHardwareMappingHint(scene::E_HARDWARE_MAPPING, scene::E_BUFFER_TYPE) override {}
    void setDirty(scene::E_BUFFER_TYPE) override {}
    u32 getChangedID_Vertex() const override { return 0; }
    u32 getChangedID_Index() const override { return 0; }

private:
    std::vector<video::S3DVertex> Vertices;
    video::SMaterial Material;
    core::aabbox3df Box;
};

} // namespace test
