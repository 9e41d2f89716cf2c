#pragma once

#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

class ISceneManager;

// Queues its node for deletion with the scene manager once the finish time
// has passed, again at every step until the node is gone.
class CSceneNodeAnimatorDelete : public ISceneNodeAnimator
{
public:
    // The manager is not held.
    CSceneNodeAnimatorDelete(ISceneManager* manager, u32 finishTime);

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_DELETION; }

protected:
    u32 FinishTime;
    ISceneManager* SceneManager;
};

} // namespace scene
} // namespace vuz
