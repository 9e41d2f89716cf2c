#pragma once

#include "core/os.h"
#include "core/vuzArray.h"
#include "scene/meshes/IMeshBuffer.h"

#include <functional>

namespace vuz {
namespace scene {

// Vertex type number of each vertex record a mesh buffer can hold.
template <class T>
struct VertexTypeOf;
template <>
struct VertexTypeOf<video::S3DVertex>
{
    static constexpr video::E_VERTEX_TYPE value = video::EVT_STANDARD;
};
template <>
struct VertexTypeOf<video::S3DVertex2TCoords>
{
    static constexpr video::E_VERTEX_TYPE value = video::EVT_2TCOORDS;
};
template <>
struct VertexTypeOf<video::S3DVertexTangents>
{
    static constexpr video::E_VERTEX_TYPE value = video::EVT_TANGENTS;
};

// Names a vertex record type, for code written once for all of them.
template <class T>
struct VertexRecord
{
    typedef T type;
};

// Calls visit(VertexRecord<T>()) with the record type of a vertex type
// number; false, without a call, for a type that has no record of its own.
template <class Visit>
bool visitVertexRecord(video::E_VERTEX_TYPE type, Visit&& visit)
{
    switch (type) {
    case video::EVT_STANDARD:
        visit(VertexRecord<video::S3DVertex>());
        return true;
    case video::EVT_2TCOORDS:
        visit(VertexRecord<video::S3DVertex2TCoords>());
        return true;
    case video::EVT_TANGENTS:
        visit(VertexRecord<video::S3DVertexTangents>());
        return true;
    default:
        return false;
    }
}

// The engine's mesh buffer: a triangle list over vertex records of type T.
// The arrays are open to their users; writes through the accessors neither
// raise a change id nor move the box.
template <class T>
class CMeshBuffer : public IMeshBuffer
{
public:
    // Indices are 16 bits wide: a buffer addresses at most this many vertices.
    static constexpr u32 MAX_VERTICES = 65536;

    CMeshBuffer() : ChangedID_Vertex(1), ChangedID_Index(1), MappingHint_Vertex(EHM_NEVER), MappingHint_Index(EHM_NEVER)
    {
    }

    // Everything but the reference count and the driver binding.
    CMeshBuffer(const CMeshBuffer& other)
        : IReferenceCounted(), IMeshBuffer(other), ChangedID_Vertex(other.ChangedID_Vertex),
          ChangedID_Index(other.ChangedID_Index), MappingHint_Vertex(other.MappingHint_Vertex),
          MappingHint_Index(other.MappingHint_Index), Material(other.Material), Vertices(other.Vertices),
          Indices(other.Indices), BoundingBox(other.BoundingBox)
    {
    }
    CMeshBuffer& operator=(const CMeshBuffer&) = delete;

    video::E_PRIMITIVE_TYPE getPrimitiveType() const override { return video::EPT_TRIANGLES; }

    video::SMaterial& getMaterial() override { return Material; }
    const video::SMaterial& getMaterial() const override { return Material; }

    video::E_VERTEX_TYPE getVertexType() const override { return VertexTypeOf<T>::value; }
    const void* getVertices() const override { return Vertices.const_pointer(); }
    void* getVertices() override { return Vertices.pointer(); }
    u32 getVertexCount() const override { return Vertices.size(); }

    video::E_INDEX_TYPE getIndexType() const override { return video::EIT_16BIT; }
    const u16* getIndices() const override { return Indices.const_pointer(); }
    u16* getIndices() override { return Indices.pointer(); }
    u32 getIndexCount() const override { return Indices.size(); }

    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }

    void recalculateBoundingBox() override
    {
        if (Vertices.empty()) {
            BoundingBox.reset(0, 0, 0);
            return;
        }
        BoundingBox.reset(Vertices[0].Pos);
        for (u32 i = 1; i < Vertices.size(); ++i)
            BoundingBox.addInternalPoint(Vertices[i].Pos);
    }

    const core::vector3df* getPosition(u32 i) const override { return &Vertices[i].Pos; }
    core::vector3df* getPosition(u32 i) override { return &Vertices[i].Pos; }
    const core::vector3df* getNormal(u32 i) const override { return &Vertices[i].Normal; }
    core::vector3df* getNormal(u32 i) override { return &Vertices[i].Normal; }
    // The first pair whatever the set: kept, callers of every vertex type rely on it.
    const core::vector2df* getTCoords(u32 i, u32 = 0) const override { return &Vertices[i].TCoords; }
    core::vector2df* getTCoords(u32 i, u32 = 0) override { return &Vertices[i].TCoords; }

    // Vertices of type T and indices counted from the first of them. The box
    // widens to the new positions. Refused, with a log line, when the buffer
    // could no longer address its vertices with 16-bit indices.
    void append(const void* const vertices, u32 numVertices, const u16* const indices, u32 numIndices) override
    {
        const T* const source = static_cast<const T*>(vertices);
        if (!acceptsAppend(source, numVertices, indices, numIndices))
            return;
        // A buffer does not append its own vertex array to itself.
        if (vertices == getVertices())
            return;

        // Growing frees the block that a source inside this buffer points into.
        const bool fromOwn = holds(source);
        const u32 ownFirst = fromOwn ? static_cast<u32>(source - Vertices.const_pointer()) : 0;
        const u32 base = Vertices.size();

        reserve(Vertices, base + numVertices);
        for (u32 i = 0; i < numVertices; ++i) {
            Vertices.push_back(fromOwn ? Vertices[ownFirst + i] : source[i]);
            BoundingBox.addInternalPoint(Vertices.getLast().Pos);
        }

        reserve(Indices, Indices.size() + numIndices);
        for (u32 i = 0; i < numIndices; ++i)
            Indices.push_back(static_cast<u16>(base + indices[i]));
    }

    // Buffers are not merged.
    void append(const IMeshBuffer* const) override {}

    E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const override { return MappingHint_Vertex; }
    E_HARDWARE_MAPPING getHardwareMappingHint_Index() const override { return MappingHint_Index; }

    void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint, E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            MappingHint_Vertex = newMappingHint;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            MappingHint_Index = newMappingHint;
    }

    void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) override
    {
        if (buffer == EBT_VERTEX || buffer == EBT_VERTEX_AND_INDEX)
            ++ChangedID_Vertex;
        if (buffer == EBT_INDEX || buffer == EBT_VERTEX_AND_INDEX)
            ++ChangedID_Index;
    }

    u32 getChangedID_Vertex() const override { return ChangedID_Vertex; }
    u32 getChangedID_Index() const override { return ChangedID_Index; }

    u32 ChangedID_Vertex;
    u32 ChangedID_Index;
    E_HARDWARE_MAPPING MappingHint_Vertex;
    E_HARDWARE_MAPPING MappingHint_Index;
    video::SMaterial Material;
    core::array<T> Vertices;
    // Three per triangle.
    core::array<u16> Indices;
    // Kept up to date only by append and recalculateBoundingBox.
    core::aabbox3df BoundingBox;

private:
    bool holds(const T* p) const
    {
        const T* const first = Vertices.const_pointer();
        return first && !std::less<const T*>()(p, first) && std::less<const T*>()(p, first + Vertices.size());
    }

    bool acceptsAppend(const T* source, u32 numVertices, const u16* indices, u32 numIndices) const
    {
        const u64 base = Vertices.size();
        const c8* fault = nullptr;
        if ((!source && numVertices) || (!indices && numIndices))
            fault = "Mesh buffer append refused: no data for the counts given.";
        else if (holds(source) && static_cast<u64>(source - Vertices.const_pointer()) + numVertices > base)
            fault = "Mesh buffer append refused: the vertices run past the buffer's own.";
        else if (base + numVertices > MAX_VERTICES)
            fault = "Mesh buffer append refused: more vertices than 16-bit indices reach.";
        for (u32 i = 0; i < numIndices && !fault; ++i)
            if (base + indices[i] >= MAX_VERTICES)
                fault = "Mesh buffer append refused: an index would pass 65535.";
        if (fault)
            os::Printer::log(fault, ELL_WARNING);
        return !fault;
    }

    template <class E>
    static void reserve(core::array<E>& array, u32 count)
    {
        if (array.allocated_size() < count)
            array.reallocate(count);
    }
};

} // namespace scene
} // namespace vuz
