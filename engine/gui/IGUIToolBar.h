#pragma once

#include "gui/IGUIElement.h"

namespace vuz {

namespace video {
class ITexture;
} // namespace video

namespace gui {

class IGUIButton;

// A bar across the top of its parent holding buttons from left to right.
class IGUIToolBar : public IGUIElement
{
public:
    IGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_TOOL_BAR, environment, parent, id, rectangle)
    {
    }

    // The button is the bar's child; the caller gets no reference.
    virtual IGUIButton* addButton(s32 id = -1, const wchar_t* text = nullptr, const wchar_t* tooltipText = nullptr,
                                  video::ITexture* img = nullptr, video::ITexture* pressedImg = nullptr,
                                  bool isPushButton = false, bool useAlphaChannel = false) = 0;
};

} // namespace gui
} // namespace vuz
