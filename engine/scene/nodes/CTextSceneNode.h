#pragma once

#include "scene/nodes/ITextSceneNode.h"
#include "core/vuzString.h"

namespace vuz {

namespace gui {
class IGUIFont;
} // namespace gui

namespace scene {

class ISceneCollisionManager;

// A text at a point of the scene, drawn flat with a GUI font, centred on the
// point's place on the screen.
class CTextSceneNode : public ITextSceneNode
{
public:
    // The font is held; the collision manager is borrowed from the scene
    // manager, which outlives its nodes.
    CTextSceneNode(s32 id, gui::IGUIFont* font, ISceneCollisionManager* collisionManager,
                   const core::vector3df& position, const wchar_t* text, video::SColor color);
    ~CTextSceneNode() override;

    void setText(const wchar_t* text) override;
    void setTextColor(video::SColor color) override { Color = color; }

    void OnRegisterSceneNode() override;
    void render(void* userData) override;
    // Fixed whatever the text: the text has no size in the scene.
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_TEXT; }
    // The same text, colour and font; without a parent.
    ISceneNode* clone() override;

    // "Text", "Color" and "Font" (the name the GUI keeps the font under) after
    // the node's keys.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // A font the list names that cannot be had gives the GUI's built-in font.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    const core::stringw& getText() const { return Text; }
    video::SColor getTextColor() const { return Color; }
    gui::IGUIFont* getFont() const { return Font; }

private:
    void setFont(gui::IGUIFont* font);

    CTextSceneNode(const CTextSceneNode&) = delete;
    CTextSceneNode& operator=(const CTextSceneNode&) = delete;

    core::stringw Text;
    video::SColor Color;
    gui::IGUIFont* Font;
    ISceneCollisionManager* Collision;
    core::aabbox3df Box;
};

} // namespace scene
} // namespace vuz
