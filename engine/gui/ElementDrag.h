#pragma once

#include "core/SEvent.h"
#include "gui/IGUIElement.h"

namespace vuz {
namespace gui {

// Moving an element by dragging it with the left button: a press starts the
// drag, a release ends it, and each move while dragging shifts the element by
// the pointer's step, unless the pointer is on or beyond the outermost pixels
// of the element's parent.
class ElementDrag
{
public:
    ElementDrag() : Start(0, 0), Active(false) {}

    // True when the event was a press, a release or a move during a drag.
    bool take(IGUIElement* element, const SEvent& event)
    {
        const core::position2d<s32> p(event.mouseX, event.mouseY);
        switch (event.mouseEvent) {
        case EMIE_LMOUSE_PRESSED_DOWN:
            Start = p;
            Active = true;
            return true;
        case EMIE_LMOUSE_LEFT_UP:
            Active = false;
            return true;
        case EMIE_MOUSE_MOVED:
            if (!Active)
                return false;
            step(element, p);
            return true;
        default:
            return false;
        }
    }
    void stop() { Active = false; }

private:
    void step(IGUIElement* element, const core::position2d<s32>& p)
    {
        if (const IGUIElement* parent = element->getParent()) {
            const core::rect<s32>& r = parent->getAbsolutePosition();
            if (p.X < r.UpperLeftCorner.X + 1 || p.Y < r.UpperLeftCorner.Y + 1 || p.X > r.LowerRightCorner.X - 1 ||
                p.Y > r.LowerRightCorner.Y - 1)
                return;
        }
        element->move(core::position2d<s32>(p.X - Start.X, p.Y - Start.Y));
        Start = p;
    }

    // Pointer at the press or at the last accepted step.
    core::position2d<s32> Start;
    bool Active;
};

} // namespace gui
} // namespace vuz
