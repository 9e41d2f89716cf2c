#pragma once

#include "scene/ISceneNode.h"

namespace vuz {

namespace scene {

class IAnimatedMesh;

// Shows an animated mesh frame by frame.
class CAnimatedMeshSceneNode : public ISceneNode
{
public:
    CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
                           const core::quaternion& rotation, const core::vector3df& scale);
    ~CAnimatedMeshSceneNode() override;

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_ANIMATED_MESH; }
    // Borrowed; null for a node made without a mesh.
    IAnimatedMesh* getMesh() { return Mesh; }

protected:
    core::aabbox3df Box;
    IAnimatedMesh* Mesh;
};

} // namespace scene
} // namespace vuz
