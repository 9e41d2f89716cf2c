/*
 * Turns elapsed milliseconds into a distance along a straight way by a factor worked out in
 * advance. The constructor and deserializeAttributes set the end points and the time, then call
 * recalculateImidiateValues to refresh the values animateNode depends on. A one-shot run holds its
 * end point once the time is up, while a loop uses the remainder of the time.
 */
#include "scene/animators/CSceneNodeAnimatorFlyStraight.h"

#include "scene/ExpectedAttributeReader.h"
#include "scene/ISceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint,
                                                             const core::vector3df& endPoint, u32 timeForWay, bool loop,
                                                             u32 startTime)
    : Start(startPoint), End(endPoint), WayLength(0.0f), TimeFactor(0.0f), StartTime(startTime),
      TimeForWay(timeForWay), Loop(loop)
{
    recalculateImidiateValues();
}

void CSceneNodeAnimatorFlyStraight::recalculateImidiateValues()
{
    Vector = End - Start;
    // The length has to be taken before the vector is normalized, which loses it.
    WayLength = Vector.getLength();
    Vector.normalize();
    // A way of 10 units in 2000 ms gives 0.005 units per millisecond. A time of zero makes this
    // infinite or NaN, but animateNode returns before using it in that case.
    TimeFactor = WayLength / static_cast<f32>(TimeForWay);
}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    const u32 elapsed = timeMs - StartTime;
    if (!Loop && elapsed >= TimeForWay) {
        // Set from End itself, so rounding in the factor cannot leave the node short of it.
        node->setPosition(End);
        return;
    }
    // A loop without time has no phase: the node holds its start.
    if (TimeForWay == 0) {
        node->setPosition(Start);
        return;
    }
    // With 2000 ms for the way, 4500 ms elapsed gives a phase of 500, a quarter of the way along.
    const f32 phase = static_cast<f32>(std::fmod(static_cast<f64>(static_cast<f32>(elapsed)),
                                                 static_cast<f64>(static_cast<f32>(TimeForWay))));
    node->setPosition(Start + Vector * (TimeFactor * phase));
}

void CSceneNodeAnimatorFlyStraight::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    if (!out)
        return;
    out->addVector3d("Start", Start, false);
    out->addVector3d("End", End, false);
    out->addInt("TimeForWay", static_cast<s32>(TimeForWay), false);
    out->addBool("Loop", Loop, false);
}

void CSceneNodeAnimatorFlyStraight::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    if (!in)
        return;
    const ExpectedAttributeReader read(in);
    read.expectVector("Start", Start);
    read.expectVector("End", End);
    // Seeded with the present time, so that it stays as it is if the read assigns nothing.
    s32 time = static_cast<s32>(TimeForWay);
    read.expectInt("TimeForWay", time);
    TimeForWay = static_cast<u32>(time);
    read.expectBool("Loop", Loop);
    recalculateImidiateValues();
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone()
{
    return new CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}

} // namespace scene
} // namespace vuz
