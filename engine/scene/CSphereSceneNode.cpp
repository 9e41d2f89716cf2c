#include "scene/CSphereSceneNode.h"

namespace vuz {
namespace scene {

CSphereSceneNode::CSphereSceneNode(f32 radius, u32 polyCountX, u32 polyCountY, ISceneNode*, ISceneManager*, s32 id,
                                   const core::vector3df& position, const core::vector3df& rotation,
                                   const core::vector3df& scale)
    : IMeshSceneNode(id, position, core::quaternion(rotation), scale),
      Box(-radius, -radius, -radius, radius, radius, radius), Radius(radius), PolyCountX(polyCountX),
      PolyCountY(polyCountY), ReadOnlyMaterials(false)
{}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CSphereSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
