#pragma once

#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Moves its node along a spline through the points.
class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFollowSpline(u32 startTime, const core::array<core::vector3df>& points, f32 speed, f32 tightness);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FOLLOW_SPLINE; }

protected:
    u32 StartTime;
    core::array<core::vector3df> Points;
    f32 Speed;
    f32 Tightness;
};

} // namespace scene
} // namespace vuz
