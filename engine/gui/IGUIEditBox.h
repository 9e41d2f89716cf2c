#pragma once

#include "core/SColor.h"
#include "core/dimension2d.h"
#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class IGUIFont;

// A box in which the user types a text of one line or of several, with a
// caret, a selection, the clipboard, a password mode and a maximum length.
class IGUIEditBox : public IGUIElement
{
public:
    IGUIEditBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_EDIT_BOX, environment, parent, id, rectangle)
    {
    }

    // Used instead of the skin's default font; null goes back to it.
    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    // Also turns the override colour on.
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual void setDrawBorder(bool border) = 0;
    // Scale aligns as upper left.
    virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    // Takes effect at the next line break.
    virtual void setMultiLine(bool enable) = 0;
    virtual bool isMultiLineEnabled() const = 0;
    virtual void setAutoScroll(bool enable) = 0;
    virtual bool isAutoScrollEnabled() const = 0;
    // A password box is a single unwrapped line; the character is kept only
    // when the mode is turned on.
    virtual void setPasswordBox(bool passwordBox, wchar_t passwordChar = L'*') = 0;
    virtual bool isPasswordBox() const = 0;
    // The size of the laid-out lines together.
    virtual core::dimension2d<s32> getTextDimension() = 0;
    // 0 means no limit; a longer text is cut.
    virtual void setMax(u32 max) = 0;
    virtual u32 getMax() const = 0;
};

} // namespace gui
} // namespace vuz
