#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// A box the user checks and unchecks, with a caption to its right.
class IGUICheckBox : public IGUIElement
{
public:
    IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_CHECK_BOX, environment, parent, id, rectangle)
    {
    }

    // Sends no event.
    virtual void setChecked(bool checked) = 0;
    virtual bool isChecked() const = 0;
};

} // namespace gui
} // namespace vuz
