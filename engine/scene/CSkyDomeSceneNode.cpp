/*
 * Holds one optional texture and the resolution and percentage settings of a sky dome, and enters
 * the node in the sky box pass while it is visible. The settings are stored as given, and the
 * texture reference lasts from constructor to destructor.
 */
#include "scene/CSkyDomeSceneNode.h"

#include "scene/ISceneManager.h"
#include "video/ITexture.h"

namespace vuz {
namespace scene {

CSkyDomeSceneNode::CSkyDomeSceneNode(video::ITexture* texture, u32 horiRes, u32 vertRes, f64 texturePercentage,
                                     f64 spherePercentage, s32 id)
    : ISceneNode(id, core::vector3df(0.0f, 0.0f, 0.0f), core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), Texture(texture), HorizontalResolution(horiRes),
      VerticalResolution(vertRes), TexturePercentage(texturePercentage), SpherePercentage(spherePercentage)
{
    if (Texture)
        Texture->grab();
}

CSkyDomeSceneNode::~CSkyDomeSceneNode()
{
    if (Texture)
        Texture->drop();
}

// Registers this node first and then runs the base step; a hidden node does neither, and one
// without a scene manager does only the base step.
void CSkyDomeSceneNode::OnRegisterSceneNode()
{
    if (!isVisible())
        return;
    if (SceneManager)
        SceneManager->registerNodeForRendering(this, nullptr, nullptr, RENDER_PASS_SKY_BOX);
    ISceneNode::OnRegisterSceneNode();
}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CSkyDomeSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
