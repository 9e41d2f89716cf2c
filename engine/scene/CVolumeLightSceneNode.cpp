#include "scene/CVolumeLightSceneNode.h"

namespace vuz {
namespace scene {

CVolumeLightSceneNode::CVolumeLightSceneNode(s32 id, u32 subdivU, u32 subdivV, video::SColor foot, video::SColor tail,
                                             const core::vector3df& position, const core::vector3df& rotation,
                                             const core::vector3df& scale)
    : ISceneNode(id, position, core::quaternion(rotation), scale), Box(-1.0f, 0.0f, -1.0f, 1.0f, 1.0f, 1.0f),
      SubdivideU(subdivU), SubdivideV(subdivV), FootColor(foot), TailColor(tail)
{}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CVolumeLightSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
