#include "scene/COctTreeSceneNode.h"

#include "scene/IMesh.h"

namespace vuz {
namespace scene {

COctTreeSceneNode::COctTreeSceneNode(s32 id, s32 minimalPolysPerNode)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), Mesh(nullptr), MinimalPolysPerNode(minimalPolysPerNode)
{}

COctTreeSceneNode::~COctTreeSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

bool COctTreeSceneNode::createTree(IMesh* mesh)
{
    if (!mesh)
        return false;
    mesh->grab();
    if (Mesh)
        Mesh->drop();
    Mesh = mesh;
    Box = mesh->getBoundingBox();
    return true;
}

// Draws nothing yet: the tree itself comes with the octree's own subsystem.
void COctTreeSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
