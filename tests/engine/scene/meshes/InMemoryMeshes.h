#pragma once

// Meshes built in code: engine mesh buffers of the three fixed vertex types,
// and a buffer over component arrays holding float or 16-bit positions.

#include "scene/meshes/CMeshBuffer.h"
#include "scene/meshes/SMesh.h"
#include "video/S3DVertexComponentArrays.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace test {

typedef std::vector<vuz::core::vector3df> Positions;
typedef std::vector<vuz::u16> Indices;

// An engine mesh buffer of vertex type T (S3DVertex, S3DVertex2TCoords or
// S3DVertexTangents) holding the positions and indices as given, unchecked.
template <class T>
vuz::scene::CMeshBuffer<T>* makeMeshBuffer(const Positions& positions, const Indices& indices)
{
    vuz::scene::CMeshBuffer<T>* buffer = new vuz::scene::CMeshBuffer<T>();
    for (const vuz::core::vector3df& p : positions) {
        T vertex;
        vertex.Pos = p;
        buffer->Vertices.push_back(vertex);
    }
    for (vuz::u16 i : indices)
        buffer->Indices.push_back(i);
    buffer->recalculateBoundingBox();
    return buffer;
}

// A buffer whose vertices are an S3DVertexComponentArrays over memory it
// owns. Positions are floats, 16-bit integers (read as offset + value *
// scale per axis), or of another scalar type that no position accessor
// serves. getPosition answers null: the floats are not addressable records.
class ComponentArraysMeshBuffer : public vuz::scene::IMeshBuffer
{
public:
    enum PositionKind { FLOATS, SHORTS, BYTES };

    static ComponentArraysMeshBuffer* floats(const Positions& positions, const Indices& indices)
    {
        ComponentArraysMeshBuffer* b = new ComponentArraysMeshBuffer(indices, positions.size());
        b->Data.resize(positions.size() * sizeof(vuz::f32) * 3);
        for (size_t i = 0; i < positions.size(); ++i) {
            const vuz::f32 xyz[3] = {positions[i].X, positions[i].Y, positions[i].Z};
            std::memcpy(&b->Data[i * sizeof(xyz)], xyz, sizeof(xyz));
        }
        b->describe(vuz::video::ECT_FLOAT, sizeof(vuz::f32) * 3);
        return b;
    }

    // Each vertex is three stored shorts.
    static ComponentArraysMeshBuffer* shorts(const std::vector<vuz::s16>& xyz, const Indices& indices,
                                             const vuz::core::vector3df& scale, const vuz::core::vector3df& offset)
    {
        ComponentArraysMeshBuffer* b = new ComponentArraysMeshBuffer(indices, xyz.size() / 3);
        b->Data.resize(xyz.size() * sizeof(vuz::s16));
        if (!xyz.empty())
            std::memcpy(b->Data.data(), xyz.data(), b->Data.size());
        b->describe(vuz::video::ECT_SHORT, sizeof(vuz::s16) * 3);
        b->Arrays.PositionScale = scale;
        b->Arrays.PositionOffset = offset;
        return b;
    }

    // Positions as bytes: neither position accessor answers.
    static ComponentArraysMeshBuffer* bytes(vuz::u32 vertexCount, const Indices& indices)
    {
        ComponentArraysMeshBuffer* b = new ComponentArraysMeshBuffer(indices, vertexCount);
        b->Data.assign(vertexCount * 3 + 1, 0);
        b->describe(vuz::video::ECT_BYTE, 3);
        return b;
    }

    vuz::video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return vuz::video::EPT_TRIANGLES; }
    vuz::video::SMaterial& getMaterial() override { return Material; }
    const vuz::video::SMaterial& getMaterial() const override { return Material; }
    vuz::video::E_VERTEX_TYPE getVertexType() const override { return vuz::video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &Arrays; }
    void* getVertices() override { return &Arrays; }
    vuz::u32 getVertexCount() const override { return VertexCount; }
    vuz::video::E_INDEX_TYPE getIndexType() const override { return vuz::video::EIT_16BIT; }
    const vuz::u16* getIndices() const override { return IndexData.empty() ? nullptr : IndexData.data(); }
    vuz::u16* getIndices() override { return IndexData.empty() ? nullptr : IndexData.data(); }
    vuz::u32 getIndexCount() const override { return static_cast<vuz::u32>(IndexData.size()); }
    const vuz::core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const vuz::core::aabbox3df& box) override { Box = box; }
    void recalculateBoundingBox() override {}
    const vuz::core::vector3df* getPosition(vuz::u32) const override { return nullptr; }
    vuz::core::vector3df* getPosition(vuz::u32) override { return nullptr; }
    const vuz::core::vector3df* getNormal(vuz::u32) const override { return nullptr; }
    vuz::core::vector3df* getNormal(vuz::u32) override { return nullptr; }
    const vuz::core::vector2df* getTCoords(vuz::u32, vuz::u32) const override { return nullptr; }
    vuz::core::vector2df* getTCoords(vuz::u32, vuz::u32) override { return nullptr; }
    void append(const void* const, vuz::u32, const vuz::u16* const, vuz::u32) override {}
    void append(const IMeshBuffer* const) override {}
    vuz::scene::E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return vuz::scene::EHM_NEVER; }
    vuz::scene::E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return vuz::scene::EHM_NEVER; }
    void setHardwareMappingHint(vuz::scene::E_HARDWARE_MAPPING, vuz::scene::E_BUFFER_TYPE) override {}
    void setDirty(vuz::scene::E_BUFFER_TYPE) override {}
    vuz::u32 getChangedID_Vertex() const override { return 1; }
    vuz::u32 getChangedID_Index() const override { return 1; }

private:
    ComponentArraysMeshBuffer(const Indices& indices, size_t vertexCount)
        : VertexCount(static_cast<vuz::u32>(vertexCount)), IndexData(indices)
    {
    }

    void describe(vuz::u32 type, vuz::u32 stride)
    {
        Arrays.Position.Type = type;
        Arrays.Position.Pointer = Data.empty() ? nullptr : Data.data();
        Arrays.Position.Stride = stride;
    }

    vuz::u32 VertexCount;
    std::vector<vuz::u8> Data;
    Indices IndexData;
    vuz::video::S3DVertexComponentArrays Arrays;
    vuz::video::SMaterial Material;
    vuz::core::aabbox3df Box;
};

// A mesh holding the given buffers; it takes over their creation references.
inline vuz::scene::SMesh* makeMesh(std::initializer_list<vuz::scene::IMeshBuffer*> buffers)
{
    vuz::scene::SMesh* mesh = new vuz::scene::SMesh();
    for (vuz::scene::IMeshBuffer* buffer : buffers) {
        mesh->addMeshBuffer(buffer);
        buffer->drop();
    }
    mesh->recalculateBoundingBox();
    return mesh;
}

// Indices 0, 1, 2, 3, ... for count triangles over 3 * count vertices.
inline Indices listIndices(vuz::u32 triangleCount)
{
    Indices indices;
    for (vuz::u32 i = 0; i < triangleCount * 3; ++i)
        indices.push_back(static_cast<vuz::u16>(i));
    return indices;
}

} // namespace test
