#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class CGUIToolBar : public IGUIElement
{
public:
    CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_TOOL_BAR, environment, parent, id, rectangle)
    {
    }
};

} // namespace gui
} // namespace vuz
