#pragma once

#include "scene/ISceneNode.h"
#include "video/S3DVertex.h"
#include "video/SMaterial.h"

namespace vuz {
namespace video {
class IVideoDriver;
}

namespace scene {

// Six textured faces of a cube around the active camera, drawn in the sky box
// pass without depth. An orthogonal camera gets the face it looks at over
// the whole target instead.
class CSkyBoxSceneNode : public ISceneNode
{
public:
    enum { FACE_COUNT = 6 };

    // Null textures are allowed: their faces are not drawn.
    CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left, video::ITexture* right,
                     video::ITexture* front, video::ITexture* back, s32 id);
    ~CSkyBoxSceneNode() override;

    // Once per face, with the face number plus one as user data.
    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    // i from 0 to 5: the caller keeps it in range.
    video::SMaterial& getMaterial(u32 i) override { return Materials[i]; }
    u32 getMaterialCount() const override { return FACE_COUNT; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_SKY_BOX; }

    // A copy with the same materials, without a parent; the caller holds
    // the one reference.
    ISceneNode* clone() override;
    // The same, added to the new parent or else to this node's parent, which
    // then owns it; without either the caller holds the one reference. The
    // copy takes its manager from that parent.
    virtual ISceneNode* clone(ISceneNode* newParent, ISceneManager* newManager);

    // The four corners of face f (0 to 5), in drawing order.
    const video::S3DVertex* getFaceVertices(u32 face) const { return &Vertices[face * 4]; }

private:
    void renderAroundCamera(video::IVideoDriver* driver, const core::vector3df& cameraPosition, u32 face);
    void renderFacingTexture(video::IVideoDriver* driver, const core::vector3df& look);

    core::aabbox3df Box;
    u16 Indices[4];
    video::S3DVertex Vertices[FACE_COUNT * 4];
    video::SMaterial Materials[FACE_COUNT];
};

} // namespace scene
} // namespace vuz
