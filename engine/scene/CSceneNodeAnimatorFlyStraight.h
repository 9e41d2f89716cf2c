#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Moves its node from start to end in the given time, once or in a loop.
class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint, const core::vector3df& endPoint, u32 timeForWay,
                                  bool loop, u32 now);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

protected:
    core::vector3df Start;
    core::vector3df End;
    u32 TimeForWay;
    bool Loop;
    u32 StartTime;
};

} // namespace scene
} // namespace vuz
