#pragma once

#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Moves its node along a closed Hermite spline through the points, forever;
// speed is in points per second.
class CSceneNodeAnimatorFollowSpline : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFollowSpline(u32 startTime, const core::array<core::vector3df>& points, f32 speed,
                                   f32 tightness);

    // Lists for the editor carry one spare zero point.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FOLLOW_SPLINE; }

private:
    // Point i, the index wrapped once into the list.
    const core::vector3df& wrapped(s32 i) const;
    // Drops a trailing zero point while more than two remain.
    void dropSparePoint();

    core::array<core::vector3df> Points;
    f32 Speed;
    f32 Tightness;
    u32 StartTime;
};

} // namespace scene
} // namespace vuz
