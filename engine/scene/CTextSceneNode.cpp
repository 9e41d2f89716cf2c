#include "scene/CTextSceneNode.h"
#include "gui/IGUIFont.h"

namespace vuz {
namespace scene {

CTextSceneNode::CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
                               const core::vector3df& position, const wchar_t* text, video::SColor color)
    : ISceneNode(id, position, core::quaternion(), core::vector3df(1.0f, 1.0f, 1.0f)),
      Box(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), Font(font), Collision(collisionManager), Text(text), Color(color)
{
    if (Font)
        Font->grab();
}

CTextSceneNode::~CTextSceneNode()
{
    if (Font)
        Font->drop();
}

// Draws nothing yet: the geometry comes with the node's own subsystem.
void CTextSceneNode::render(void*)
{}

} // namespace scene
} // namespace vuz
