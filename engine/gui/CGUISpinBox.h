#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class CGUISpinBox : public IGUIElement
{
public:
    CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_SPIN_BOX, environment, parent, id, rectangle)
    {
        setText(text);
    }
};

} // namespace gui
} // namespace vuz
