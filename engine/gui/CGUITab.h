#pragma once

#include "gui/IGUITab.h"

namespace vuz {
namespace gui {

class CGUITab : public IGUITab
{
public:
    // number: the index in the control, or -1 for a page not placed yet.
    CGUITab(s32 number, IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle, s32 id);

    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // A page inside a tab control registers itself there, and becomes the
    // active one when it was saved visible.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    s32 getNumber() const override { return Number; }
    void setDrawBackground(bool draw) override { DrawBackground = draw; }
    void setBackgroundColor(video::SColor color) override { BackColor = color; }
    bool isDrawingBackground() const override { return DrawBackground; }
    video::SColor getBackgroundColor() const override { return BackColor; }
    void setTextColor(video::SColor color) override { TextColor = color; }
    video::SColor getTextColor() const override { return TextColor; }
    virtual void setNumber(s32 number) { Number = number; }

private:
    s32 Number;
    bool DrawBackground;
    video::SColor BackColor;
    video::SColor TextColor;
};

} // namespace gui
} // namespace vuz
