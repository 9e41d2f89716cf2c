#include "scene/CSceneNodeAnimatorRotation.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation)
    : StartTime(time), Rotation(rotation)
{}

// Moves nothing yet: the motion comes with the standard animators.
void CSceneNodeAnimatorRotation::animateNode(ISceneNode*, u32)
{}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone()
{
    return new CSceneNodeAnimatorRotation(StartTime, Rotation);
}

} // namespace scene
} // namespace vuz
