/*
 * Derives two perpendicular axes from the direction and places the node on the circle they span,
 * at an angle proportional to the elapsed time. animateNode reads only the derived axes, so init
 * has to run after each change of Direction, as it does in the constructor and in
 * deserializeAttributes. The position follows from the time alone and not from the node's last
 * position, so skipped steps cause no drift.
 */
#include "scene/animators/CSceneNodeAnimatorFlyCircle.h"

#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
// Directions this close to zero on every axis have none.
constexpr f32 ZERO_DIRECTION = 0.000001f;
} // namespace

CSceneNodeAnimatorFlyCircle::CSceneNodeAnimatorFlyCircle(u32 startTime, const core::vector3df& center, f32 radius,
                                                         f32 speed, const core::vector3df& direction)
    : Center(center), Direction(direction), VecU(0.0f, 0.0f, 0.0f), VecV(0.0f, 0.0f, 0.0f), Radius(radius),
      Speed(speed), StartTime(startTime)
{
    init();
}

// A zero direction leaves both axes zero: the node stays at the centre.
void CSceneNodeAnimatorFlyCircle::init()
{
    Direction.normalize();
    // The helper must not be parallel to the direction, or the cross product would vanish: a
    // direction with a Y part is never along X, and one without is never along Y. For (0, 1, 0)
    // the X helper gives VecV (0, 0, 1) and VecU (-1, 0, 0), so the circle starts on the negative
    // X side of the centre.
    const core::vector3df helper = Direction.Y != 0.0f ? core::vector3df(50.0f, 0.0f, 0.0f)
                                                       : core::vector3df(0.0f, 50.0f, 0.0f);
    VecV = helper.crossProduct(Direction);
    VecV.normalize();
    VecU = VecV.crossProduct(Direction);
    VecU.normalize();
}

void CSceneNodeAnimatorFlyCircle::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    // The unsigned difference stays right when the millisecond counter wraps. A speed of 0.001
    // gives one radian after 1000 ms.
    const f32 angle = static_cast<f32>(timeMs - StartTime) * Speed;
    node->setPosition(Center + (VecU * std::cos(angle) + VecV * std::sin(angle)) * Radius);
}

void CSceneNodeAnimatorFlyCircle::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addVector3d("Center", Center, false);
    out->addFloat("Radius", Radius, false);
    out->addFloat("Speed", Speed, false);
    out->addVector3d("Direction", Direction, false);
}

void CSceneNodeAnimatorFlyCircle::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    read.expectVector("Center", Center);
    read.expectFloat("Radius", Radius);
    read.expectFloat("Speed", Speed);
    read.expectVector("Direction", Direction);
    StartTime = 0;
    if (std::fabs(Direction.X) <= ZERO_DIRECTION && std::fabs(Direction.Y) <= ZERO_DIRECTION
        && std::fabs(Direction.Z) <= ZERO_DIRECTION)
        Direction.set(0.0f, 1.0f, 0.0f);
    // The axes are not among the attributes, so they are rebuilt from the direction just read.
    init();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyCircle::createClone()
{
    return new CSceneNodeAnimatorFlyCircle(StartTime, Center, Radius, Speed, Direction);
}

} // namespace scene
} // namespace vuz
