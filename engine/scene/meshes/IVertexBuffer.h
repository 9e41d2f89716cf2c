#pragma once

#include "core/IReferenceCounted.h"
#include "scene/meshes/EHardwareBufferFlags.h"
#include "video/S3DVertex.h"

namespace vuz {
namespace scene {

// Vertices whose record layout can change at run time. Every layout starts
// with an S3DVertex, which is what element access returns.
class IVertexBuffer : public virtual IReferenceCounted
{
public:
    virtual void* getData() = 0;
    virtual video::E_VERTEX_TYPE getType() const = 0;
    // Keeps the S3DVertex part of every vertex; an unknown type changes nothing.
    virtual void setType(video::E_VERTEX_TYPE type) = 0;
    virtual u32 stride() const = 0;
    virtual u32 size() const = 0;
    // Each copies what its record and the buffer's layout both hold and
    // zeroes the rest.
    virtual void push_back(const video::S3DVertex& element) = 0;
    virtual void push_back(const video::S3DVertex2TCoords& element) = 0;
    virtual void push_back(const video::S3DVertexTangents& element) = 0;
    virtual video::S3DVertex& operator[](const u32 index) const = 0;
    virtual video::S3DVertex& getLast() = 0;
    virtual void set_used(u32 usedNow) = 0;
    virtual void reallocate(u32 newSize) = 0;
    virtual u32 allocated_size() const = 0;
    virtual void* pointer() = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint) = 0;
    virtual void setDirty() = 0;
    virtual u32 getChangedID() const = 0;

    virtual ~IVertexBuffer() {}
};

} // namespace scene
} // namespace vuz
