#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

// A textured part of a sphere around the camera, drawn in the sky box pass.
class CSkyDomeSceneNode : public ISceneNode
{
public:
    CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage, f64 spherePercentage,
                      s32 id);
    ~CSkyDomeSceneNode() override;

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_DOME; }

protected:
    core::aabbox3df Box;
    video::ITexture* Texture;
    u32 HorizontalResolution;
    u32 VerticalResolution;
    f64 TexturePercentage;
    f64 SpherePercentage;
};

} // namespace scene
} // namespace vuz
