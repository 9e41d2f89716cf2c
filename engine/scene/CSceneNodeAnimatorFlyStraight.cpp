/*
 * Places a node on the straight line between two points from the given time alone: no progress is
 * stored between calls, so calls may skip or repeat times.
 */
#include "scene/CSceneNodeAnimatorFlyStraight.h"
#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorFlyStraight::CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint,
                                                             const core::vector3df& endPoint, u32 timeForWay, bool loop,
                                                             u32 now)
    : Start(startPoint), End(endPoint), TimeForWay(timeForWay), Loop(loop), StartTime(now)
{}

void CSceneNodeAnimatorFlyStraight::animateNode(ISceneNode* node, u32 timeMs)
{
    if (!node)
        return;
    // Unsigned subtraction still gives the right distance when the millisecond clock wraps past
    // zero.
    const u32 elapsed = timeMs - StartTime;
    // Stays 1, the end point, once a single flight is over or when the way takes no time; the
    // check for zero also guards the modulo and the divisions.
    f32 share = 1.0f;
    if (TimeForWay > 0) {
        // With a way of 1000 ms, 2500 ms elapsed gives 0.5 in a loop and 1 without.
        if (Loop)
            share = static_cast<f32>(elapsed % TimeForWay) / static_cast<f32>(TimeForWay);
        else if (elapsed < TimeForWay)
            share = static_cast<f32>(elapsed) / static_cast<f32>(TimeForWay);
    }
    node->setPosition(Start + (End - Start) * share);
}

ISceneNodeAnimator* CSceneNodeAnimatorFlyStraight::createClone()
{
    return new CSceneNodeAnimatorFlyStraight(Start, End, TimeForWay, Loop, StartTime);
}

} // namespace scene
} // namespace vuz
