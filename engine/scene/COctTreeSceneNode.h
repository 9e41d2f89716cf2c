#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

class IMesh;

// Draws a large static mesh through an octree of its polygons.
class COctTreeSceneNode : public ISceneNode
{
public:
    COctTreeSceneNode(s32 id, s32 minimalPolysPerNode);
    ~COctTreeSceneNode() override;

    // Holds the mesh and takes its box; false for a null mesh.
    bool createTree(IMesh* mesh);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_OCT_TREE; }

    IMesh* getMesh() const { return Mesh; }
    s32 getMinimalPolysPerNode() const { return MinimalPolysPerNode; }

protected:
    core::aabbox3df Box;
    IMesh* Mesh;
    s32 MinimalPolysPerNode;
};

} // namespace scene
} // namespace vuz
