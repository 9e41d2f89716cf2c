#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Moves its node around a circle about the centre, in the plane across the
// direction; speed is in radians per millisecond. The circle never ends.
class CSceneNodeAnimatorFlyCircle : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorFlyCircle(u32 startTime, const core::vector3df& center, f32 radius, f32 speed,
                                const core::vector3df& direction);

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Restarts the phase from time 0; a zero direction becomes (0, 1, 0).
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_FLY_CIRCLE; }

private:
    // The unit direction and the two unit axes of the circle's plane.
    void init();

    core::vector3df Center;
    core::vector3df Direction;
    core::vector3df VecU;
    core::vector3df VecV;
    f32 Radius;
    f32 Speed;
    u32 StartTime;
};

} // namespace scene
} // namespace vuz
