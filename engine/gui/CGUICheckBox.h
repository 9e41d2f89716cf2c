#pragma once

#include "gui/IGUICheckBox.h"

namespace vuz {
namespace gui {

class CGUICheckBox : public IGUICheckBox
{
public:
    // A tab stop in its parent's tab group.
    CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                 const core::rect<s32>& rectangle);

    bool OnEvent(const SEvent& event) override;
    void draw() override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setChecked(bool checked) override { Checked = checked; }
    bool isChecked() const override { return Checked; }

private:
    bool onKey(const SEvent& event);
    bool onMouse(const SEvent& event);
    // Toggles, then tells the parent; only with a parent.
    void toggle();

    // A press is in progress.
    bool Pressed;
    bool Checked;
    u32 PressTime;
};

} // namespace gui
} // namespace vuz
