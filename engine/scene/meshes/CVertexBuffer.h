/*
 * Keeps vertices in one typed array whose record layout is chosen at run time. Calls go to a
 * heap-allocated list behind a virtual interface, and the template under it knows the record type,
 * so indexing and strides fit the current layout. Appended vertices of another layout are
 * converted on the way in. A successful setType builds a new list and deletes the old one, so
 * pointers and references into the records must be fetched again afterwards.
 */
#pragma once

#include "core/vuzArray.h"
#include "scene/meshes/IVertexBuffer.h"
#include "scene/meshes/CMeshBuffer.h"

#include <type_traits>

namespace vuz {
namespace scene {

// A record of layout To holding what From and To both hold: the whole record
// for the same layout, otherwise the S3DVertex part with the rest zero.
template <class To, class From>
To vertexRecordAs(const From& from)
{
    // Decided at compile time: with a plain if, returning from would also have to compile where
    // the two types differ.
    if constexpr (std::is_same<To, From>::value) {
        return from;
    } else {
        To to;
        // Both sides are viewed as their common base, so only that part is assigned. From
        // S3DVertexTangents to S3DVertex2TCoords, the members the source adds are dropped and
        // those the target adds stay as constructed.
        static_cast<video::S3DVertex&>(to) = static_cast<const video::S3DVertex&>(from);
        return to;
    }
}

// The engine's vertex buffer: one list of records of the current layout.
class CVertexBuffer : public IVertexBuffer
{
public:
    // The records of one layout behind a layout-free face.
    class IVertexList
    {
    public:
        virtual ~IVertexList() {}

        virtual u32 stride() const = 0;
        virtual u32 size() const = 0;
        // Virtual functions cannot be templates, hence one overload per source layout. The static
        // type of the argument picks it: an S3DVertexTangents passed as a const S3DVertex& arrives
        // without its extra members.
        virtual void push_back(const video::S3DVertex& element) = 0;
        virtual void push_back(const video::S3DVertex2TCoords& element) = 0;
        virtual void push_back(const video::S3DVertexTangents& element) = 0;
        virtual video::S3DVertex& operator[](const u32 index) const = 0;
        virtual video::S3DVertex& getLast() = 0;
        virtual void set_used(u32 usedNow) = 0;
        virtual void reallocate(u32 newSize) = 0;
        virtual u32 allocated_size() const = 0;
        virtual void* pointer() = 0;
        virtual video::E_VERTEX_TYPE getType() const = 0;
    };

    template <class T>
    class CSpecificVertexList : public IVertexList
    {
    public:
        CSpecificVertexList() { Vertices.set_granularity(1); }

        u32 stride() const override { return sizeof(T); }
        u32 size() const override { return Vertices.size(); }
        void push_back(const video::S3DVertex& element) override { Vertices.push_back(vertexRecordAs<T>(element)); }
        void push_back(const video::S3DVertex2TCoords& element) override
        {
            Vertices.push_back(vertexRecordAs<T>(element));
        }
        void push_back(const video::S3DVertexTangents& element) override
        {
            Vertices.push_back(vertexRecordAs<T>(element));
        }
        video::S3DVertex& operator[](const u32 index) const override { return Vertices[index]; }
        video::S3DVertex& getLast() override { return Vertices.getLast(); }
        void set_used(u32 usedNow) override { Vertices.set_used(usedNow); }
        void reallocate(u32 newSize) override { Vertices.reallocate(newSize); }
        u32 allocated_size() const override { return Vertices.allocated_size(); }
        void* pointer() override { return Vertices.pointer(); }
        // Comes from T itself, so it cannot drift from the stored records; setType relies on it
        // when it casts pointer() back to the old record type.
        video::E_VERTEX_TYPE getType() const override { return VertexTypeOf<T>::value; }

    private:
        // Element access hands out writable records from a const list.
        mutable core::array<T> Vertices;
    };

    // A type without a record layout of its own gives standard vertices.
    explicit CVertexBuffer(video::E_VERTEX_TYPE type);
    ~CVertexBuffer() override;
    // The list is held by a raw owning pointer, and a memberwise copy would make two destructors
    // delete it.
    CVertexBuffer(const CVertexBuffer&) = delete;
    CVertexBuffer& operator=(const CVertexBuffer&) = delete;

    void* getData() override { return Vertices->pointer(); }
    video::E_VERTEX_TYPE getType() const override { return Vertices->getType(); }
    void setType(video::E_VERTEX_TYPE type) override;
    u32 stride() const override { return Vertices->stride(); }
    u32 size() const override { return Vertices->size(); }
    void push_back(const video::S3DVertex& element) override { Vertices->push_back(element); }
    void push_back(const video::S3DVertex2TCoords& element) override { Vertices->push_back(element); }
    void push_back(const video::S3DVertexTangents& element) override { Vertices->push_back(element); }
    video::S3DVertex& operator[](const u32 index) const override { return (*Vertices)[index]; }
    video::S3DVertex& getLast() override { return Vertices->getLast(); }
    void set_used(u32 usedNow) override { Vertices->set_used(usedNow); }
    void reallocate(u32 newSize) override { Vertices->reallocate(newSize); }
    u32 allocated_size() const override { return Vertices->allocated_size(); }
    void* pointer() override { return Vertices->pointer(); }
    E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) override { MappingHint = newMappingHint; }
    // Adding, resizing or converting records leaves the count alone, so whoever changes data calls
    // this. The count starts at 1 and wraps to 0 after 4294967295: compare it for inequality, not
    // order.
    void setDirty() override { ++ChangedID; }
    u32 getChangedID() const override { return ChangedID; }

private:
    IVertexList* Vertices;
    E_HARDWARE_MAPPING MappingHint;
    u32 ChangedID;
};

} // namespace scene
} // namespace vuz
