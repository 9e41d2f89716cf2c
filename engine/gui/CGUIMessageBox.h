#pragma once

#include "gui/CGUIWindow.h"
#include "gui/EMessageBoxFlags.h"

namespace vuz {
namespace gui {

class IGUIStaticText;

// A window with a word-wrapped message and a row of up to four buttons (OK,
// Cancel, Yes, No), centred in its parent and as tall as its message needs.
// Return, Escape, Y and N push and release the buttons; the choice goes to
// the parent, and the box then removes itself.
class CGUIMessageBox : public CGUIWindow
{
public:
    CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
                   IGUIElement* parent, s32 id, const core::rect<s32>& rectangle);
    ~CGUIMessageBox() override;

    bool OnEvent(const SEvent& event) override;
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
    // The button of each flag in row order, with its skin text.
    struct ButtonSlot
    {
        EMESSAGE_BOX_FLAG flag;
        IGUIButton* CGUIMessageBox::*button;
        EGUI_DEFAULT_TEXT text;
    };
    static const ButtonSlot BUTTON_SLOTS[4];
    struct Metrics;

    // Lays out the message and the buttons; nothing without a skin.
    void refreshControls();
    // The message's height after it is cut to its text.
    s32 placeMessage(const Metrics& m);
    void placeButtons(IGUISkin* skin, const Metrics& m, s64 textHeight);
    bool onButtonClicked(const SEvent& event);
    void onKeyDown(s32 key);
    bool onKeyUp(const SEvent& event);
    void pushButton(IGUIButton* button);
    // Tells the parent and leaves it; the event that chose is taken.
    bool choose(s32 kind);

    IGUIButton* OkButton;
    IGUIButton* CancelButton;
    IGUIButton* YesButton;
    IGUIButton* NoButton;
    IGUIStaticText* StaticText;
    s32 Flags;
    core::stringw MessageText;
    // A key pushed a button down and its release is awaited.
    bool Pressed;
};

} // namespace gui
} // namespace vuz
