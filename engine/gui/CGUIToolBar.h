#pragma once

#include "gui/IGUIToolBar.h"

namespace vuz {
namespace gui {

// Sits below the full-width bars already at its parent's top and always
// spans the parent's width. A left press on its free area goes no further.
class CGUIToolBar : public IGUIToolBar
{
public:
    CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void updateAbsolutePosition() override;
    void draw() override;

    // A button with an image is the image's size plus 8 each way; one
    // without takes the width of its text in the button font, else the
    // skin's button width, and the bar's height less 2 above and below.
    IGUIButton* addButton(s32 id, const wchar_t* text, const wchar_t* tooltipText, video::ITexture* img,
                          video::ITexture* pressedImg, bool isPushButton, bool useAlphaChannel) override;

private:
    // The bottom of the last full-width bar at the parent's top, in its coordinates.
    s32 topOfFreeArea() const;
    s32 textButtonWidth(const wchar_t* text) const;

    // In the bar's own coordinates; only grows.
    s32 ButtonX;
};

} // namespace gui
} // namespace vuz
