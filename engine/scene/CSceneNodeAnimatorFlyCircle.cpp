/*
 * Places a node on a circle as a function of time alone: each call works out the position afresh
 * from the start time, so uneven frames add no drift.
 */
#include "scene/CSceneNodeAnimatorFlyCircle.h"
#include "scene/ISceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3df& center, f32 radius, f32 speed,
                                                         const core::vector3df& direction)
    : StartTime(time), Center(center), Radius(radius), Speed(speed), Direction(direction)
{}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    // Two axes across the direction span the circle's plane.
    core::vector3df axis = Direction;
    axis.normalize();
    core::vector3df across = axis.crossProduct(core::vector3df(0.0f, 0.0f, 1.0f));
    // A direction along Z has no cross product with Z, so X stands in: (0, 0, 1) gives across =
    // (0, 1, 0).
    if (across.getLengthSQ() == 0.0f)
        across = axis.crossProduct(core::vector3df(1.0f, 0.0f, 0.0f));
    across.normalize();
    const core::vector3df up = across.crossProduct(axis);
    // With Speed 0.001, 1571 ms make about a quarter turn, which puts the node near Center + up *
    // Radius.
    const f32 angle = static_cast<f32>(timeMs - StartTime) * Speed;
    node->setPosition(Center + (across * std::cos(angle) + up * std::sin(angle)) * Radius);
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone()
{
    return new CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

} // namespace scene
} // namespace vuz
