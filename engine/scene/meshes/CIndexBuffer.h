/*
 * Stores indices whose width, 16 or 32 bits, is picked at run time. The outer buffer forwards its
 * element calls through one virtual list pointer to a template instance that owns the typed array.
 * Values cross that boundary as u32, widened on reading and narrowed on writing. Editing the list
 * does not move the change id; whoever edits it calls setDirty afterwards to make the change
 * visible through getChangedID.
 */
#pragma once

#include "core/vuzArray.h"
#include "scene/meshes/IIndexBuffer.h"

#include <type_traits>

namespace vuz {
namespace scene {

// The engine's index buffer: one list of u16 or u32 indices.
class CIndexBuffer : public IIndexBuffer
{
public:
    // Indices of one width behind a width-free face.
    class IIndexList
    {
    public:
        // Deleting a list through this base must run the derived destructor, which frees the typed
        // array.
        virtual ~IIndexList() {}

        virtual u32 stride() const = 0;
        virtual u32 size() const = 0;
        virtual void push_back(const u32& element) = 0;
        virtual u32 operator[](u32 index) const = 0;
        virtual u32 getLast() = 0;
        virtual void setValue(u32 index, u32 value) = 0;
        virtual void set_used(u32 usedNow) = 0;
        virtual void reallocate(u32 newSize) = 0;
        virtual u32 allocated_size() const = 0;
        virtual void* pointer() = 0;
        virtual video::E_INDEX_TYPE getType() const = 0;
    };

    template <class T>
    class CSpecificIndexList : public IIndexList
    {
        // getType tells the two widths apart by size alone, so a type such as s16 would otherwise
        // pass for u16.
        static_assert(std::is_same<T, u16>::value || std::is_same<T, u32>::value, "indices are u16 or u32");

    public:
        CSpecificIndexList() { Indices.set_granularity(1); }

        u32 stride() const override { return sizeof(T); }
        u32 size() const override { return Indices.size(); }
        // In a 16-bit list the cast keeps only the low 16 bits: 65537 is stored as 1. setValue
        // narrows the same way.
        void push_back(const u32& element) override { Indices.push_back(static_cast<T>(element)); }
        u32 operator[](u32 index) const override { return Indices[index]; }
        u32 getLast() override { return Indices.getLast(); }
        void setValue(u32 index, u32 value) override { Indices[index] = static_cast<T>(value); }
        void set_used(u32 usedNow) override { Indices.set_used(usedNow); }
        void reallocate(u32 newSize) override { Indices.reallocate(newSize); }
        u32 allocated_size() const override { return Indices.allocated_size(); }
        // Raw storage with elements stride() bytes apart. Growing the list may move it, so fetch
        // the pointer again after push_back or reallocate.
        void* pointer() override { return Indices.pointer(); }
        video::E_INDEX_TYPE getType() const override
        {
            return sizeof(T) == sizeof(u32) ? video::EIT_32BIT : video::EIT_16BIT;
        }

    private:
        core::array<T> Indices;
    };

    explicit CIndexBuffer(video::E_INDEX_TYPE type);
    ~CIndexBuffer() override;
    CIndexBuffer(const CIndexBuffer&) = delete;
    CIndexBuffer& operator=(const CIndexBuffer&) = delete;

    void* getData() override { return Indices->pointer(); }
    video::E_INDEX_TYPE getType() const override { return Indices->getType(); }
    void setType(video::E_INDEX_TYPE type) override;
    u32 stride() const override { return Indices->stride(); }
    u32 size() const override { return Indices->size(); }
    void push_back(const u32& element) override { Indices->push_back(element); }
    u32 operator[](u32 index) const override { return (*Indices)[index]; }
    u32 getLast() override { return Indices->getLast(); }
    void setValue(u32 index, u32 value) override { Indices->setValue(index, value); }
    void set_used(u32 usedNow) override { Indices->set_used(usedNow); }
    void reallocate(u32 newSize) override { Indices->reallocate(newSize); }
    u32 allocated_size() const override { return Indices->allocated_size(); }
    void* pointer() override { return Indices->pointer(); }
    E_HARDWARE_MAPPING getHardwareMappingHint() const override { return MappingHint; }
    void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) override { MappingHint = newMappingHint; }
    void setDirty() override { ++ChangedID; }
    u32 getChangedID() const override { return ChangedID; }

private:
    // The forwarding calls dereference this without a test, so it must point to a list whenever
    // one of them runs. Copying is deleted because a member-wise copy would leave two buffers
    // sharing one list.
    IIndexList* Indices;
    E_HARDWARE_MAPPING MappingHint;
    u32 ChangedID;
};

} // namespace scene
} // namespace vuz
