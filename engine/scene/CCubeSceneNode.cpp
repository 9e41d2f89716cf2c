#include "scene/CCubeSceneNode.h"

namespace vuz {
namespace scene {

CCubeSceneNode::CCubeSceneNode(f32 size, s32 id, const core::vector3df& position, const core::vector3df& rotation,
                               const core::vector3df& scale)
    : IMeshSceneNode(id, position, core::quaternion(rotation), scale),
      Box(-size * 0.5f, -size * 0.5f, -size * 0.5f, size * 0.5f, size * 0.5f, size * 0.5f), Size(size),
      ReadOnlyMaterials(false)
{}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CCubeSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
