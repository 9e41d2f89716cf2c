#pragma once

#include "core/SColor.h"
#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// Covers its rectangle with a colour that moves between a full and a transparent colour over a time.
class IGUIInOutFader : public IGUIElement
{
public:
    IGUIInOutFader(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
        : IGUIElement(EGUI_ELEMENT_IN_OUT_FADER, environment, parent, id, rectangle)
    {
    }

    // The transparent colour.
    virtual video::SColor getColor() const = 0;
    // The colour made opaque and fully transparent.
    virtual void setColor(video::SColor color) = 0;
    virtual void setColor(video::SColor source, video::SColor dest) = 0;
    // From the full to the transparent colour, then nothing is drawn.
    virtual void fadeIn(u32 time) = 0;
    // From the transparent to the full colour, which stays.
    virtual void fadeOut(u32 time) = 0;
    virtual bool isReady() const = 0;
};

} // namespace gui
} // namespace vuz
