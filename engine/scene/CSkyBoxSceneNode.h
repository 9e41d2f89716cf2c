#pragma once

#include "scene/ISceneNode.h"

namespace vuz {
namespace scene {

// Six textured faces around the camera, drawn in the sky box pass.
class CSkyBoxSceneNode : public ISceneNode
{
public:
    CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
                     video::ITexture* front, video::ITexture* back, s32 id);
    ~CSkyBoxSceneNode() override;

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }

    enum { FACE_COUNT = 6 };
    // Top, bottom, left, right, front, back; null for a face without one.
    video::ITexture* getTexture(u32 face) const { return face < FACE_COUNT ? Textures[face] : nullptr; }

protected:
    core::aabbox3df Box;
    video::ITexture* Textures[FACE_COUNT];
};

} // namespace scene
} // namespace vuz
