/*
 * Answers the vertex and index questions of a mesh buffer by asking the two underlying buffers
 * afresh on each call. It caches nothing, so a swapped buffer or a changed layout shows in the
 * next call. Mapping hints and change marks are routed to one or both buffers by the E_BUFFER_TYPE
 * given, and are read back from the same place.
 */
#pragma once

#include "scene/meshes/IIndexBuffer.h"
#include "scene/meshes/IMeshBuffer.h"
#include "scene/meshes/IVertexBuffer.h"

namespace vuz {
namespace scene {

// A mesh buffer over a vertex buffer and an index buffer whose layouts can
// change at run time. For 32-bit indices getIndices hands out the u32 data.
class IDynamicMeshBuffer : public IMeshBuffer
{
public:
    // Returns a reference, so an implementation needs a buffer in place before any of the
    // forwarding methods below is called.
    virtual IVertexBuffer& getVertexBuffer() const = 0;
    virtual IIndexBuffer& getIndexBuffer() const = 0;
    // The mapping hint and change count live in the buffer, so a replacement brings its own.
    virtual void setVertexBuffer(IVertexBuffer* vertexBuffer) = 0;
    virtual void setIndexBuffer(IIndexBuffer* indexBuffer) = 0;

    video::E_VERTEX_TYPE getVertexType() const override { return getVertexBuffer().getType(); }
    const void* getVertices() const override { return getVertexBuffer().getData(); }
    void* getVertices() override { return getVertexBuffer().getData(); }
    u32 getVertexCount() const override { return getVertexBuffer().size(); }

    video::E_INDEX_TYPE getIndexType() const override { return getIndexBuffer().getType(); }
    // The cast fits 16-bit data only. Check getIndexType first and cast back to u32 for 32-bit
    // indices: index 3 then starts at byte 12, not 6.
    const u16* getIndices() const override { return static_cast<const u16*>(getIndexBuffer().getData()); }
    u16* getIndices() override { return static_cast<u16*>(getIndexBuffer().getData()); }
    u32 getIndexCount() const override { return getIndexBuffer().size(); }

    // Indexing through the vertex buffer steps by its real record size. The pointer leads into the
    // buffer's own storage and i is not checked here.
    const core::vector3df* getPosition(u32 i) const override { return &getVertexBuffer()[i].Pos; }
    core::vector3df* getPosition(u32 i) override { return &getVertexBuffer()[i].Pos; }
    const core::vector3df* getNormal(u32 i) const override { return &getVertexBuffer()[i].Normal; }
    core::vector3df* getNormal(u32 i) override { return &getVertexBuffer()[i].Normal; }
    // The first pair whatever the set, as every mesh buffer of the engine.
    const core::vector2df* getTCoords(u32 i, u32 = 0) const override { return &getVertexBuffer()[i].TCoords; }
    core::vector2df* getTCoords(u32 i, u32 = 0) override { return &getVertexBuffer()[i].TCoords; }

    // Dynamic buffers are filled through their vertex and index buffers.
    void append(const void* const, u32, const u16* const, u32) override {}
    void append(const IMeshBuffer* const) override {}

    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override
    {
        return getVertexBuffer().getHardwareMappingHint();
    }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override
    {
        return getIndexBuffer().getHardwareMappingHint();
    }

    void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint,
                                E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
    {
        // EBT_NONE matches neither test and changes nothing; EBT_INDEX leaves the vertex hint as
        // it was.
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            getVertexBuffer().setHardwareMappingHint(newMappingHint);
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            getIndexBuffer().setHardwareMappingHint(newMappingHint);
    }

    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            getVertexBuffer().setDirty();
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            getIndexBuffer().setDirty();
    }

    // Vertices and indices are counted apart, so marking EBT_VERTEX leaves the index count
    // unchanged.
    u32 getChangedID_Vertex() const override { return getVertexBuffer().getChangedID(); }
    u32 getChangedID_Index() const override { return getIndexBuffer().getChangedID(); }
};

} // namespace scene
} // namespace vuz
