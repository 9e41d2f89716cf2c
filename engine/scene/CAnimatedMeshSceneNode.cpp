#include "scene/CAnimatedMeshSceneNode.h"
#include "scene/IAnimatedMesh.h"

namespace vuz {
namespace scene {

CAnimatedMeshSceneNode::CAnimatedMeshSceneNode(IAnimatedMesh* mesh, s32 id, const core::vector3df& position,
                                               const core::quaternion& rotation, const core::vector3df& scale)
    : ISceneNode(id, position, rotation, scale), Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f), Mesh(mesh)
{
    if (Mesh)
        Mesh->grab();
}

CAnimatedMeshSceneNode::~CAnimatedMeshSceneNode()
{
    if (Mesh)
        Mesh->drop();
}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CAnimatedMeshSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
