/*
 * Sets up a text node from a font, a string, a size and two colours, and ties the font's lifetime
 * to the node's. The constructor takes a font reference and the destructor gives it back.
 */
#include "scene/CBillboardTextSceneNode.h"
#include "gui/IGUIFont.h"

namespace vuz {
namespace scene {

CBillboardTextSceneNode::CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text,
                                                 const core::vector3df& position, const core::dimension2d<f32>& size,
                                                 video::SColor colorTop, video::SColor colorBottom)
    : ISceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(-size.Width * 0.5f, -size.Height * 0.5f, 0.0f, size.Width * 0.5f, size.Height * 0.5f, 0.0f), Font(font),
      Text(text), Size(size), TopColor(colorTop), BottomColor(colorBottom)
{
    // A null font is accepted and stored. The destructor makes the same test, so grabs and drops
    // stay paired.
    if (Font)
        Font->grab();
}

CBillboardTextSceneNode::~CBillboardTextSceneNode()
{
    if (Font)
        Font->drop();
}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CBillboardTextSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
