#pragma once

#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

class ISceneManager;

// Queues its node for deletion with the scene manager once the time is reached.
class CSceneNodeAnimatorDelete : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorDelete(ISceneManager* manager, u32 when);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_DELETION; }

protected:
    ISceneManager* Manager;
    u32 DeleteTime;
};

} // namespace scene
} // namespace vuz
