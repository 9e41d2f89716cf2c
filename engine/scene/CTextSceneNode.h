#pragma once

#include "scene/ISceneNode.h"
#include "core/SColor.h"
#include "core/vuzString.h"

namespace vuz {

namespace gui {
class IGUIFont;
} // namespace gui

namespace scene {

class ISceneCollisionManager;

// A text at a point of the scene, drawn in screen space with a GUI font.
class CTextSceneNode : public ISceneNode
{
public:
    CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
                   const core::vector3df& position, const wchar_t* text, video::SColor color);
    ~CTextSceneNode() override;

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }

protected:
    core::aabbox3df Box;
    gui::IGUIFont* Font;
    ISceneCollisionManager* Collision;
    core::stringw Text;
    video::SColor Color;
};

} // namespace scene
} // namespace vuz
