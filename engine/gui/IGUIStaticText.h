#pragma once

#include "core/SColor.h"
#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

class IGUIFont;

// A text over an optional background and inside an optional sunken border,
// aligned in its rectangle and optionally broken into lines at its width.
class IGUIStaticText : public IGUIElement
{
public:
    IGUIStaticText(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_STATIC_TEXT, environment, parent, id, rectangle)
    {
    }

    // Used instead of the skin's default font; null goes back to it.
    virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
    virtual IGUIFont* getOverrideFont() const = 0;
    // Also turns the override colour on.
    virtual void setOverrideColor(video::SColor color) = 0;
    virtual video::SColor getOverrideColor() const = 0;
    virtual void enableOverrideColor(bool enable) = 0;
    virtual bool isOverrideColorEnabled() const = 0;
    // Also turns the background on.
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual void setDrawBackground(bool draw) = 0;
    virtual void setDrawBorder(bool draw) = 0;
    // Scale aligns as upper left.
    virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
    virtual void setWordWrap(bool enable) = 0;
    virtual bool isWordWrapEnabled() const = 0;
    // One line's height times the lines when wrapping; 0 without a skin or font.
    virtual s32 getTextHeight() const = 0;
    // The widest line when wrapping, else the whole text's width.
    virtual s32 getTextWidth() const = 0;
};

} // namespace gui
} // namespace vuz
