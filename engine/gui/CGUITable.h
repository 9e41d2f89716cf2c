#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class CGUITable : public IGUIElement
{
public:
    CGUITable(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle,
              bool /*clip*/, bool /*drawBackground*/, bool /*moveOverSelect*/)
        : IGUIElement(EGUI_ELEMENT_TABLE, environment, parent, id, rectangle)
    {
    }
};

} // namespace gui
} // namespace vuz
