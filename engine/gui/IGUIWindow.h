#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class IGUIButton;

// A framed panel with a caption in its title bar and the title-bar buttons
// close, minimize and maximize, of which only close is shown.
class IGUIWindow : public IGUIElement
{
public:
    IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_WINDOW, environment, parent, id, rectangle)
    {
    }

    // Borrowed: the buttons are the window's children.
    virtual IGUIButton* getCloseButton() const = 0;
    virtual IGUIButton* getMinimizeButton() const = 0;
    virtual IGUIButton* getMaximizeButton() const = 0;
};

} // namespace gui
} // namespace vuz
