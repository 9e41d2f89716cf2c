#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class CGUIInOutFader : public IGUIElement
{
public:
    CGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_IN_OUT_FADER, environment, parent, id, rectangle)
    {
    }
};

} // namespace gui
} // namespace vuz
