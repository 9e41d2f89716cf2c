#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class CGUIColorSelectDialog : public IGUIElement
{
public:
    // The title is the dialog's text.
    CGUIColorSelectDialog(const wchar_t* title, IGUIEnvironment* environment, IGUIElement* parent, s32 id)
        : IGUIElement(EGUI_ELEMENT_COLOR_SELECT_DIALOG, environment, parent, id, core::rect<s32>(0, 0, 0, 0))
    {
        setText(title);
    }
};

} // namespace gui
} // namespace vuz
