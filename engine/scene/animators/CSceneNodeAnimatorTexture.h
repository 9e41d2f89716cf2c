#pragma once

#include "core/vuzArray.h"
#include "io/CKeptNames.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace scene {

// Flips its node's first texture through a list, one per time step, once
// (holding the last) or looping. Null entries are shown as no texture.
class CSceneNodeAnimatorTexture : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorTexture(const core::array<video::ITexture*>& textures, s32 timePerFrame, bool loop,
                              u32 startTime);
    ~CSceneNodeAnimatorTexture() override;

    // Lists for the editor carry one spare empty entry. A texture the list
    // read could not give is written back by name at its place.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Keeps the start time; a one-shot run ends after the textures read.
    // Missing and empty textures are left out of the animation.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    void updateTime(u32) override {}
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_TEXTURE; }

private:
    void clearTextures();
    // Start plus one time step per texture.
    void updateEndTime();

    core::array<video::ITexture*> Textures;
    // Names of textures that could not be had, under their numbered attributes.
    io::CKeptNames Kept;
    s32 TimePerFrame;
    u32 StartTime;
    u32 EndTime;
    bool Loop;
};

} // namespace scene
} // namespace vuz
