#pragma once

#include "core/vuzArray.h"
#include "scene/meshes/IAnimatedMesh.h"

namespace vuz {
namespace scene {

// An animated mesh that holds a reference on the mesh of each frame; frame 0
// answers for the whole.
class SAnimatedMesh : public IAnimatedMesh
{
public:
    // A null mesh gives no frames and the box (0,0,0)-(0,0,0).
    explicit SAnimatedMesh(IMesh* mesh = nullptr, E_ANIMATED_MESH_TYPE type = EAMT_UNKNOWN);
    SAnimatedMesh(const SAnimatedMesh&) = delete;
    SAnimatedMesh& operator=(const SAnimatedMesh&) = delete;
    ~SAnimatedMesh() override;

    // Null is ignored; the mesh becomes the next frame. The box is left as it is.
    void addMesh(IMesh* mesh);
    // The union of the frames' boxes; (0,0,0)-(0,0,0) without frames.
    void recalculateBoundingBox();

    u32 getFrameCount() const override { return Meshes.size(); }
    // The frame's mesh, or null past the last frame; the other arguments do
    // not matter here.
    IMesh* getMesh(s32 frame, s32 detailLevel = 255, s32 startFrameLoop = -1, s32 endFrameLoop = -1) override;

    u32 getMeshBufferCount() const override;
    IMeshBuffer* getMeshBuffer(u32 nr) const override;
    IMeshBuffer* getMeshBuffer(const video::SMaterial& material) const override;

    const core::aabbox3df& getBoundingBox() const override { return Box; }
    void setBoundingBox(const core::aabbox3df& box) override { Box = box; }

    void setMaterialFlag(video::E_MATERIAL_FLAG flag, bool newvalue) override;

    E_ANIMATED_MESH_TYPE getMeshType() const override { return Type; }

    core::aabbox3df Box;
    core::array<IMesh*> Meshes;
    E_ANIMATED_MESH_TYPE Type;
};

} // namespace scene
} // namespace vuz
