#pragma once

#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// An integer position between 0 and a maximum, moved by two arrow buttons, a
// thumb on a tray, the wheel and the cursor keys. Every change made by the
// user is reported to the parent.
class IGUIScrollBar : public IGUIElement
{
public:
    IGUIScrollBar(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_SCROLL_BAR, environment, parent, id, rectangle)
    {
    }

    virtual s32 getMax() const = 0;
    // 0 or less gives 0, which disables the buttons and pins the position.
    virtual void setMax(s32 max) = 0;
    virtual s32 getSmallStep() const = 0;
    // 0 or less gives 10.
    virtual void setSmallStep(s32 step) = 0;
    virtual s32 getLargeStep() const = 0;
    // 0 or less gives 50.
    virtual void setLargeStep(s32 step) = 0;
    virtual s32 getPos() const = 0;
    // Clamped to 0..max; reports nothing.
    virtual void setPos(s32 pos) = 0;
};

} // namespace gui
} // namespace vuz
