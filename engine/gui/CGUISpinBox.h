#pragma once

#include "gui/IGUISpinBox.h"

namespace vuz {
namespace gui {

class IGUIButton;

// An edit box with a "+" button above a "-" button at its right end. The
// buttons step the value and Return in the edit box checks the range; each
// tells the parent that the value changed.
class CGUISpinBox : public IGUISpinBox
{
public:
    CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                const core::rect<s32>& rectangle);
    ~CGUISpinBox() override;

    bool OnEvent(const SEvent& event) override;
    // Rewritten in the current format and range checked.
    void setText(const wchar_t* text) override;
    const wchar_t* getText() const override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    IGUIEditBox* getEditBox() const override { return EditBox; }
    void setValue(f32 value) override;
    f32 getValue() const override;
    void setRange(f32 min, f32 max) override;
    f32 getMin() const override { return RangeMin; }
    f32 getMax() const override { return RangeMax; }
    void setStepSize(f32 step = 1.f) override { StepSize = step; }
    void setDecimalPlaces(s32 places) override;
    f32 getStepSize() const override { return StepSize; }
    void verifyValueRange() override;

private:
    IGUIButton* addStepButton(const core::rect<s32>& rectangle, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom);
    // Puts the value into the edit box in the current format, unchecked.
    void writeValue(f32 value);

    IGUIEditBox* EditBox;
    IGUIButton* ButtonUp;
    IGUIButton* ButtonDown;
    f32 StepSize;
    f32 RangeMin;
    f32 RangeMax;
    core::stringw FormatString;
    s32 DecimalPlaces;
};

} // namespace gui
} // namespace vuz
