/*
 * Declares a node that stores a text with its font, size and two colours, and answers bounding box
 * queries from a box computed once in the constructor.
 */
#pragma once

#include "scene/ISceneNode.h"
#include "core/SColor.h"
#include "core/dimension2d.h"
#include "core/vuzString.h"

namespace vuz {

namespace gui {
class IGUIFont;
} // namespace gui

namespace scene {

// A text on a camera-facing rectangle, faded from top to bottom colour.
class CBillboardTextSceneNode : public ISceneNode
{
public:
    CBillboardTextSceneNode(s32 id, gui::IGUIFont* font, const wchar_t* text, const core::vector3df& position,
                            const core::dimension2d<f32>& size, video::SColor colorTop, video::SColor colorBottom);
    ~CBillboardTextSceneNode() override;

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_BILLBOARD_TEXT; }

protected:
    core::aabbox3df Box;
    // May be null. Otherwise the node owns one reference from constructor to destructor, so code
    // that replaces the pointer must drop the old font and grab the new one.
    gui::IGUIFont* Font;
    core::stringw Text;
    core::dimension2d<f32> Size;
    video::SColor TopColor;
    video::SColor BottomColor;
};

} // namespace scene
} // namespace vuz
