#pragma once

#include "core/vuzArray.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace scene {

// Cycles its node's first texture through a list, one per time step.
class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop, u32 now);
    ~CSceneNodeAnimatorTexture() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_TEXTURE; }

protected:
    core::array<video::ITexture*> Textures;
    s32 TimePerFrame;
    bool Loop;
    u32 StartTime;
};

} // namespace scene
} // namespace vuz
