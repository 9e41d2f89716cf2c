#include "scene/CParticleSystemSceneNode.h"

namespace vuz {
namespace scene {

CParticleSystemSceneNode::CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
                                                   const core::vector3df& rotation, const core::vector3df& scale)
    : ISceneNode(id, position, core::quaternion(rotation), scale), Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f),
      DefaultEmitter(createDefaultEmitter)
{}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CParticleSystemSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
