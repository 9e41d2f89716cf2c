#include "scene/animators/CSceneNodeAnimatorRotation.h"

#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
// One increment per this many milliseconds.
constexpr f64 STEP_MS = 10.0;

// The increment taken `steps` times: its angle scaled about its own axis.
// Adding quaternions component by component would skew and scale the node.
core::quaternion repeated(const core::quaternion& increment, f64 steps)
{
    f64 x = increment.X, y = increment.Y, z = increment.Z, w = increment.W;
    const f64 length = std::sqrt(x * x + y * y + z * z + w * w);
    if (!(length > 0.0) || !std::isfinite(length))
        return core::quaternion();
    x /= length;
    y /= length;
    z /= length;
    w /= length;
    // The shorter of the two turns the quaternion stands for.
    if (w < 0.0) {
        x = -x;
        y = -y;
        z = -z;
        w = -w;
    }
    const f64 sine = std::sqrt(x * x + y * y + z * z);
    if (sine == 0.0)
        return core::quaternion();
    const f64 half = std::atan2(sine, w) * steps;
    const f64 scale = std::sin(half) / sine;
    return core::quaternion(static_cast<f32>(x * scale), static_cast<f32>(y * scale), static_cast<f32>(z * scale),
                            static_cast<f32>(std::cos(half)));
}
} // namespace

CSceneNodeAnimatorRotation::CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation)
    : Rotation(rotation), StartTime(time)
{}

void CSceneNodeAnimatorRotation::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node || timeMs == StartTime)
        return;
    const f64 steps = static_cast<f64>(timeMs - StartTime) / STEP_MS;
    // About the parent's axes, after the node's own rotation.
    core::quaternion turned = repeated(Rotation, steps) * node->getRotation();
    node->setRotation(turned.normalize());
    StartTime = timeMs;
}

void CSceneNodeAnimatorRotation::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (out)
        out->addQuaternion("Rotation", Rotation, false);
}

void CSceneNodeAnimatorRotation::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (in)
        ExpectedAttributeReader(in).expectQuaternion("Rotation", Rotation);
}

ISceneNodeAnimator* CSceneNodeAnimatorRotation::createClone()
{
    return new CSceneNodeAnimatorRotation(StartTime, Rotation);
}

} // namespace scene
} // namespace vuz
