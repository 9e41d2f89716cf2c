#pragma once

#include "core/matrix4.h"
#include "core/vuzArray.h"
#include "scene/meshes/IMeshBuffer.h"

namespace vuz {
namespace scene {

// A buffer of a skinned mesh: a triangle list over whichever of three vertex
// arrays VertexType names, drawn with Transformation applied. The accessors
// do not check their index: callers stay below getVertexCount().
class SSkinMeshBuffer : public IMeshBuffer
{
public:
    SSkinMeshBuffer(video::E_VERTEX_TYPE vertexType = video::EVT_STANDARD);

    video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return video::EPT_TRIANGLES; }

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }

    video::E_VERTEX_TYPE getVertexType() const override { return VertexType; }
    const void* getVertices() const override;
    void* getVertices() override;
    u32 getVertexCount() const override;

    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return Indices.const_pointer(); }
    u16* getIndices() override { return Indices.pointer(); }
    u32 getIndexCount() const override { return Indices.size(); }

    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    // Around the active array; (0,0,0)-(0,0,0) without vertices.
    void recalculateBoundingBox() override;

    const core::vector3df* getPosition(u32 i) const override { return &getVertex(i)->Pos; }
    core::vector3df* getPosition(u32 i) override { return &getVertex(i)->Pos; }
    const core::vector3df* getNormal(u32 i) const override { return &getVertex(i)->Normal; }
    core::vector3df* getNormal(u32 i) override { return &getVertex(i)->Normal; }
    // The first pair whatever the set, as the engine's other buffers answer.
    const core::vector2df* getTCoords(u32 i, u32 = 0) const override { return &getVertex(i)->TCoords; }
    core::vector2df* getTCoords(u32 i, u32 = 0) override { return &getVertex(i)->TCoords; }

    // Skinned buffers are not merged.
    void append(const void* const, u32, const u16* const, u32) override {}
    void append(const IMeshBuffer* const) override {}

    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHintVertex; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHintIndex; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING mapping, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getChangedID_Vertex() const override { return ChangedIdVertex; }
    u32 getChangedID_Index() const override { return ChangedIdIndex; }

    // Vertex i of the active array, seen as its standard part (every layout
    // begins with it).
    video::S3DVertex* getVertex(u32 i);
    const video::S3DVertex* getVertex(u32 i) const;

    // From standard vertices only; the second coordinates start at (0,0).
    void MoveTo_2TCoords();
    // From standard or two-coordinate vertices; tangents start at zero.
    void MoveTo_Tangents();

    u32 ChangedIdVertex;
    u32 ChangedIdIndex;
    E_HARDWARE_MAPPING MappingHintVertex;
    E_HARDWARE_MAPPING MappingHintIndex;
    // Where the buffer is drawn relative to its node.
    core::matrix4 Transformation;
    video::SMaterial Material;
    video::E_VERTEX_TYPE VertexType;
    core::array<video::S3DVertexTangents> VerticesTangents;
    core::array<video::S3DVertex2TCoords> Vertices2TCoords;
    core::array<video::S3DVertex> VerticesStandard;
    core::array<u16> Indices;
    core::aabbox3df BoundingBox;
};

} // namespace scene
} // namespace vuz
