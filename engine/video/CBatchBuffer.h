#pragma once

#include "scene/meshes/IMeshBuffer.h"
#include "video/S3DVertexComponentArrays.h"

namespace vuz {
namespace video {
class IVideoDriver;
}

namespace scene {

// The mesh buffer the driver collects small draws into. Vertices are stored
// interleaved and already transformed by the world and texture matrices, so
// the whole batch draws in one call with the view matrix alone. Its material
// is the driver's current material.
class CBatchBuffer : public IMeshBuffer
{
public:
    explicit CBatchBuffer(video::IVideoDriver* driver);
    // Owns copies of other's used vertices and indices.
    explicit CBatchBuffer(const CBatchBuffer* other);
    ~CBatchBuffer() override;

    video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return video::EPT_TRIANGLES; }
    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }
    video::E_VERTEX_TYPE getVertexType() const override { return video::EVT_COMPONENT_ARRAYS; }
    const void* getVertices() const override { return &Vertices; }
    void* getVertices() override { return &Vertices; }
    u32 getVertexCount() const override;
    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return Buffers.IndexStart; }
    u16* getIndices() override { return Buffers.IndexStart; }
    u32 getIndexCount() const override { return static_cast<u32>(Buffers.IndexEnd - Buffers.IndexStart); }

    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    void recalculateBoundingBox() override { getBoundingBox(0, getVertexCount(), BoundingBox); }

    const core::vector3df* getPosition(u32 i) const override;
    core::vector3df* getPosition(u32 i) override;
    const core::vector3df* getNormal(u32 i) const override;
    core::vector3df* getNormal(u32 i) override;
    const core::vector2df* getTCoords(u32 i, u32 set = 0) const override;
    core::vector2df* getTCoords(u32 i, u32 set = 0) override;

    void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) override;
    void append(const IMeshBuffer* const other) override;

    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return EHM_NEVER; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint,
                                E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override;
    u32 getChangedID_Vertex() const override { return ChangedID; }
    u32 getChangedID_Index() const override { return 0; }

    // Storage lent by the driver (owns false) or allocated here (null storage,
    // owns true). keepCount keeps the used part's size, not its contents.
    void setVertexBuffer(void* storage, u32 bytes, bool owns, bool keepCount);
    void setIndexBuffer(void* storage, u32 bytes, bool owns, bool keepCount);
    u32 getVertexCapacity() const { return static_cast<u32>(Buffers.VertexLimit - Buffers.VertexStart); }
    u32 getIndexCapacity() const { return static_cast<u32>(Buffers.IndexLimit - Buffers.IndexStart) * 2; }
    u32 getUsedVertexBytes() const { return static_cast<u32>(Buffers.VertexEnd - Buffers.VertexStart); }
    u8* getVertexStorage() const { return Buffers.VertexStart; }
    u16* getIndexStorage() const { return Buffers.IndexStart; }
    // Forgets the appended draws, keeping the storage.
    void clear()
    {
        Buffers.VertexEnd = Buffers.VertexStart;
        Buffers.IndexEnd = Buffers.IndexStart;
    }

    // Lays the interleaved vertex out for the attribute mask.
    void commitMaterialChanges(u32 mask);
    u32 getVertexMask() const { return Mask; }
    u32 getStride() const { return Vertices.Position.Stride; }

    // Appends the indices as a triangle list, moved so that vertexStart
    // becomes the next vertex appended; returns the old index count.
    u32 append(const u16* indices, u32 vertexStart, u32 primitiveCount, video::E_PRIMITIVE_TYPE primitiveType);
    // Appends vertices vertexStart..vertexEnd-1; returns the batch index of the first.
    u32 append(const video::S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd);
    // Writes source vertices over batch vertices from destination on.
    void overwrite(const video::S3DVertexComponentArrays& arrays, u32 vertexStart, u32 vertexEnd, u32 destination,
                   u32 componentMask, video::SMaterial* material);
    void getBoundingBox(u32 start, u32 end, core::aabbox3df& box) const;
    // Re-stores the vertices as shorts and bytes with per-axis scale and
    // offset; returns the vertex count.
    u32 quantizeComponents(bool normalsToShort, bool positionsToShort);
    // Draws the buffer once so a hardware buffer could take the vertices.
    // This driver never makes one, so the CPU copy stays.
    void transferToHardwareBuffer(E_HARDWARE_MAPPING mapping);

private:
    struct CBuffers
    {
        u8* VertexStart = nullptr;
        u8* VertexEnd = nullptr;
        u8* VertexLimit = nullptr;
        u16* IndexStart = nullptr;
        u16* IndexEnd = nullptr;
        u16* IndexLimit = nullptr;
        bool OwnsVertices = false;
        bool OwnsIndices = false;
    };

    // Source vertices From.. written over batch vertices To.., Count of them.
    struct SVertexCopy
    {
        const video::S3DVertexComponentArrays& Source;
        u32 From;
        u32 To;
        u32 Count;
    };

    void relayout(u8* start);
    // The steps of overwrite, one attribute each.
    void overwritePositions(const SVertexCopy& copy);
    void overwriteNormals(const SVertexCopy& copy);
    void overwriteColors(const SVertexCopy& copy, video::SMaterial* material);
    void overwriteTexCoords(const SVertexCopy& copy, u32 set, const core::matrix4& matrix);
    // The driver's texture matrix for the batch's own material, the layer's
    // matrix for another one, none without a material.
    core::matrix4 textureMatrixFor(u32 set, const video::SMaterial* material) const;

    video::IVideoDriver* Driver;
    video::SMaterial Material;
    video::S3DVertexComponentArrays Vertices;
    u32 Mask = video::EVA_POSITION;
    core::aabbox3df BoundingBox;
    CBuffers Buffers;
    u32 NormalOffset = 0;
    u32 ColorOffset = 0;
    u32 TexOffset[video::VERTEX_TEXCOORD_SETS] = {0, 0};
    u32 ChangedID = 0;
    E_HARDWARE_MAPPING MappingHint = EHM_NEVER;
};

} // namespace scene
} // namespace vuz
