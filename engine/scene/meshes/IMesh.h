#pragma once

#include "core/IReferenceCounted.h"
#include "core/aabbox3d.h"
#include "core/vuzString.h"
#include "video/SMaterial.h"

namespace vuz {
namespace scene {

class IMeshBuffer;

// An ordered list of mesh buffers with one box around them all.
class IMesh : public virtual IReferenceCounted
{
public:
    virtual u32 getMeshBufferCount() const = 0;
    // Borrowed.
    virtual IMeshBuffer* getMeshBuffer(u32 nr) const = 0;
    // A buffer whose material equals the given one, or null. Borrowed.
    virtual IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const = 0;

    // Whoever fills the mesh keeps the box; the mesh never recomputes it itself.
    virtual const core::aabbox3df& getBoundingBox() const = 0;
    virtual void setBoundingBox(const core::aabbox3df& box) = 0;

    // Sets the flag on the material of every buffer.
    virtual void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) = 0;

    virtual core::stringc getUserProperty() const { return core::stringc(); }

    ~IMesh() override {}
};

} // namespace scene
} // namespace vuz
