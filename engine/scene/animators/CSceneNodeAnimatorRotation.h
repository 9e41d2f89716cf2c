#pragma once

#include "core/quaternion.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

// Turns its node by the increment's rotation once per 10 ms of elapsed
// time, in proportion.
class CSceneNodeAnimatorRotation : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorRotation(u32 time, const core::quaternion& rotation);

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Replaces the increment; the time of the last step stays.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_ROTATION; }

private:
    core::quaternion Rotation;
    u32 StartTime;
};

} // namespace scene
} // namespace vuz
