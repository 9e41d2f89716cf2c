#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class CGUIMessageBox : public IGUIElement
{
public:
    CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* /*text*/, s32 /*flags*/,
                   IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_MESSAGE_BOX, environment, parent, id, rectangle)
    {
        setText(caption);
    }
};

} // namespace gui
} // namespace vuz
