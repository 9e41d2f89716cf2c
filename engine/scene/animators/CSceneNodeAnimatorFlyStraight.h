#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Moves its node from start to end in the given time, once or looping back
// to the start after each full way.
class CSceneNodeAnimatorFlyStraight : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFlyStraight(const core::vector3df& startPoint, const core::vector3df& endPoint, u32 timeForWay,
                                  bool loop, u32 startTime);

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Keeps the start time.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_STRAIGHT; }

private:
    // The unit direction, the way's length and the speed along it.
    void recalculateImidiateValues();

    core::vector3df Start;
    core::vector3df End;
    core::vector3df Vector;
    f32 WayLength;
    f32 TimeFactor;
    u32 StartTime;
    u32 TimeForWay;
    bool Loop;
};

} // namespace scene
} // namespace vuz
