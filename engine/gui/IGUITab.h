#pragma once

#include "core/SColor.h"
#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// One page of a tab control: holds the page's own elements; its text is the
// caption on its tab button.
class IGUITab : public IGUIElement
{
public:
    IGUITab(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_TAB, environment, parent, id, rectangle)
    {
    }

    // The page's index in its control; -1 while no control has placed it.
    virtual s32 getNumber() const = 0;
    virtual void setDrawBackground(bool draw = true) = 0;
    // Does not switch the background on.
    virtual void setBackgroundColor(video::SColor color) = 0;
    virtual bool isDrawingBackground() const = 0;
    virtual video::SColor getBackgroundColor() const = 0;
    // The caption's colour on the tab button.
    virtual void setTextColor(video::SColor color) = 0;
    virtual video::SColor getTextColor() const = 0;
};

} // namespace gui
} // namespace vuz
