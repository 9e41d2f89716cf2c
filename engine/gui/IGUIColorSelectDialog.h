#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// Shows a colour ring and rows of colour values, and tells its parent whether
// the choice was taken (file selected) or given up (file choose cancelled).
class IGUIColorSelectDialog : public IGUIElement
{
public:
    IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                          const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_COLOR_SELECT_DIALOG, environment, parent, id, rectangle)
    {
    }
};

} // namespace gui
} // namespace vuz
