#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Moves its node around a circle about the centre, in the plane
// across the direction; speed is in radians per millisecond.
class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFlyCircle(u32 time, const core::vector3df& center, f32 radius, f32 speed,
                                const core::vector3df& direction);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_CIRCLE; }

protected:
    u32 StartTime;
    core::vector3df Center;
    f32 Radius;
    f32 Speed;
    core::vector3df Direction;
};

} // namespace scene
} // namespace vuz
