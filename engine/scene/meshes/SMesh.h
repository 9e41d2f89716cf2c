#pragma once

#include "core/vuzArray.h"
#include "scene/meshes/IMesh.h"

namespace vuz {
namespace scene {

// A static mesh that holds a reference on each of its buffers.
class SMesh : public IMesh
{
public:
    SMesh() {}
    SMesh(const SMesh&) = delete;
    SMesh& operator=(const SMesh&) = delete;
    ~SMesh() override;

    // Null is ignored. The box is left as it is.
    void addMeshBuffer(IMeshBuffer* buffer);

    u32 getMeshBufferCount() const override { return MeshBuffers.size(); }
    // Null past the end.
    IMeshBuffer* getMeshBuffer(u32 nr) const override;
    // The last buffer whose material equals the given one.
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;

    const core::aabbox3df& getBoundingBox() const override { return BoundingBox; }
    void setBoundingBox(const core::aabbox3df& box) override { BoundingBox = box; }
    // The union of the buffers' boxes; (0,0,0)-(0,0,0) without buffers.
    void recalculateBoundingBox();

    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

    core::stringc getUserProperty() const override { return UserProperty; }

    core::stringc UserProperty;
    core::array<IMeshBuffer*> MeshBuffers;
    core::aabbox3df BoundingBox;
};

} // namespace scene
} // namespace vuz
