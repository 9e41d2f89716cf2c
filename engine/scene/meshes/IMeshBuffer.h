#pragma once

#include "core/IReferenceCounted.h"
#include "core/aabbox3d.h"
#include "core/vector2d.h"
#include "core/vector3d.h"
#include "scene/meshes/EHardwareBufferFlags.h"
#include "video/EIndexTypes.h"
#include "video/EPrimitiveTypes.h"
#include "video/IDriverBinding.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {
namespace scene {

// Vertices, indices and a material that the video driver draws in one call.
// The driver may hang a binding of its own on the buffer (converted data for
// drawing); the buffer owns it and deletes it with itself.
class IMeshBuffer : public virtual IReferenceCounted
{
public:
    IMeshBuffer() : DriverBinding(nullptr) {}
    // A copy draws through bindings of its own: the original's stays with it.
    IMeshBuffer(const IMeshBuffer&) : IReferenceCounted(), DriverBinding(nullptr) {}
    IMeshBuffer& operator=(const IMeshBuffer&) = delete;

    ~IMeshBuffer() override
    {
        delete DriverBinding;
        DriverBinding = nullptr;
    }

    virtual video::E_PRIMITIVE_TYPE getPrimitiveType() const = 0;

    virtual video::SMaterial& getMaterial() = 0;
    virtual const video::SMaterial& getMaterial() const = 0;

    virtual video::E_VERTEX_TYPE getVertexType() const = 0;

    // Records of the vertex type, or an S3DVertexComponentArrays for
    // component arrays.
    virtual const void* getVertices() const = 0;
    virtual void* getVertices() = 0;
    virtual u32 getVertexCount() const = 0;

    // The range of vertices the indices refer to.
    virtual u32 getVertexIndexStart() const { return 0; }
    virtual u32 getVertexIndexEnd() const { return getVertexCount(); }

    virtual video::E_INDEX_TYPE getIndexType() const = 0;
    virtual const u16* getIndices() const = 0;
    virtual u16* getIndices() = 0;
    virtual u32 getIndexCount() const = 0;

    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;
    virtual void recalculateBoundingBox() = 0;

    // Null when the component is not stored as floats.
    virtual const core::vector3df* getPosition(u32 i) const = 0;
    virtual core::vector3df* getPosition(u32 i) = 0;
    virtual const core::vector3df* getNormal(u32 i) const = 0;
    virtual core::vector3df* getNormal(u32 i) = 0;
    virtual const core::vector2df* getTCoords(u32 i, u32 set = 0) const = 0;
    virtual core::vector2df* getTCoords(u32 i, u32 set = 0) = 0;

    virtual void append(const void* const vertices, u32 numVertices, const u16* const indices,
                        u32 numIndices) = 0;
    virtual void append(const IMeshBuffer* const other) = 0;

    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Vertex() const = 0;
    virtual E_HARDWARE_MAPPING getHardwareMappingHint_Index() const = 0;
    virtual void setHardwareMappingHint(E_HARDWARE_MAPPING newMappingHint,
                                        E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;

    // Marks data as changed so that a hardware copy is refreshed.
    virtual void setDirty(E_BUFFER_TYPE buffer = EBT_VERTEX_AND_INDEX) = 0;
    virtual u32 getChangedID_Vertex() const = 0;
    virtual u32 getChangedID_Index() const = 0;

    // The field itself: the driver fills it when it first draws the buffer.
    video::IDriverBinding** getDriverBinding() const { return &DriverBinding; }

protected:
    void onDelete() override
    {
        if (DriverBinding)
            DriverBinding->onDelete();
    }

private:
    mutable video::IDriverBinding* DriverBinding;
};

} // namespace scene
} // namespace vuz
