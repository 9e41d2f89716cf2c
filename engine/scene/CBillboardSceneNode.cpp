#include "scene/CBillboardSceneNode.h"

namespace vuz {
namespace scene {

CBillboardSceneNode::CBillboardSceneNode(s32 id, const core::vector3df& position, const core::dimension2d<f32>& size,
                                         video::SColor colorTop, video::SColor colorBottom)
    : ISceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(-size.Width * 0.5f, -size.Height * 0.5f, 0.0f, size.Width * 0.5f, size.Height * 0.5f, 0.0f), Size(size),
      TopColor(colorTop), BottomColor(colorBottom)
{}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CBillboardSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
