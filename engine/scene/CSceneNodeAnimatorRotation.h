#pragma once

#include "core/quaternion.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Turns its node by a rotation per second.
class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_ROTATION; }

protected:
    u32 StartTime;
    core::quaternion Rotation;
};

} // namespace scene
} // namespace vuz
