/*
 * Holds the six face textures of a sky and enters the node in the sky box pass while it is
 * visible. Each non-null entry is grabbed at construction and dropped at destruction, so a texture
 * given for two faces is counted twice, evenly on both sides.
 */
#include "scene/CSkyBoxSceneNode.h"

#include "scene/ISceneManager.h"
#include "video/ITexture.h"

namespace vuz {
namespace scene {

CSkyBoxSceneNode::CSkyBoxSceneNode(video::ITexture* top, video::ITexture* bottom, video::ITexture* left,
                                   video::ITexture* right, video::ITexture* front, video::ITexture* back, s32 id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), Textures{top, bottom, left, right, front, back}
{
    for (video::ITexture* texture : Textures) {
        if (texture)
            texture->grab();
    }
}

CSkyBoxSceneNode::~CSkyBoxSceneNode()
{
    for (video::ITexture* texture : Textures) {
        if (texture)
            texture->drop();
    }
}

void CSkyBoxSceneNode::OnRegisterSceneNode()
{
    // A hidden node skips the base call below as well as its own registration.
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SKY_BOX);
    // Runs without a scene manager too; only the registration above needs one.
    ISceneNode::OnRegisterSceneNode();
}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CSkyBoxSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
