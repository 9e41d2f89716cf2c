#include "scene/CSceneNodeAnimatorFollowSpline.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorFollowSpline::CSceneNodeAnimatorFollowSpline(u32 startTime,
                                                               const core::array<core::vector3df>& points, f32 speed,
                                                               f32 tightness)
    : StartTime(startTime), Points(points), Speed(speed), Tightness(tightness)
{}

// Moves nothing yet: the motion comes with the standard animators.
void CSceneNodeAnimatorFollowSpline::animateNode(ISceneNode*, u32)
{}

ISceneNodeAnimator* CSceneNodeAnimatorFollowSpline::createClone()
{
    return new CSceneNodeAnimatorFollowSpline(StartTime, Points, Speed, Tightness);
}

} // namespace scene
} // namespace vuz
