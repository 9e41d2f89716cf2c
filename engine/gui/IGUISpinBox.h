#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class IGUIEditBox;

// A number typed into an edit box or stepped by an up and a down button, kept
// within a range and written with a chosen count of decimals. The value lives
// only in the edit box's text.
class IGUISpinBox : public IGUIElement
{
public:
    IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_SPIN_BOX, environment, parent, id, rectangle)
    {
    }

    // Borrowed: the edit box is the spin box's child.
    virtual IGUIEditBox* getEditBox() const = 0;
    // Writes the value in the current format, then checks the range.
    virtual void setValue(f32 value) = 0;
    // The edit box's text read as a number; 0 for an empty or unreadable text.
    virtual f32 getValue() const = 0;
    // A maximum below the minimum is raised to it.
    virtual void setRange(f32 min, f32 max) = 0;
    virtual f32 getMin() const = 0;
    virtual f32 getMax() const = 0;
    // Any step, also 0 or negative.
    virtual void setStepSize(f32 step = 1.f) = 0;
    // -1 writes the C library's default of six, and less counts as -1; at
    // most 57, so that any float fits the text. The text is rewritten at once.
    virtual void setDecimalPlaces(s32 places) = 0;
    virtual f32 getStepSize() const = 0;
    // Puts a value outside the range onto the nearer bound.
    virtual void verifyValueRange() = 0;
};

} // namespace gui
} // namespace vuz
