#include "scene/CDummyTransformationSceneNode.h"

namespace vuz {
namespace scene {

CDummyTransformationSceneNode::CDummyTransformationSceneNode(s32 id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f)
{}

// Nothing of its own to draw.
void CDummyTransformationSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
