#include "gui/CGUIModalScreen.h"

#include "core/os.h"
#include "gui/IGUIEnvironment.h"

namespace vuz {
namespace gui {

namespace {

// How long the frames blink after a refusal, and how long each on or off phase lasts, in milliseconds.
const u32 BLINK_TIME_MS = 300;
const u32 BLINK_PHASE_MS = 70;

core::rect<s32> parentArea(const IGUIElement* parent)
{
    return parent ? parent->getAbsolutePosition() : core::rect<s32>(0, 0, 0, 0);
}

} // namespace

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, s32 id)
    : IGUIElement(EGUI_ELEMENT_MODAL_SCREEN, environment, parent, id, parentArea(parent)), MouseDownTime(0)
{
    setAlignment(EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT);
    setTabGroup(true);
    // Built from the parent's absolute rectangle, the screen would sit moved by
    // the parent's corner until the next layout; the root is laid out rarely.
    updateAbsolutePosition();
}

void CGUIModalScreen::updateAbsolutePosition()
{
    if (Parent) {
        // The parent's whole area as it is now: no alignment move on top.
        const core::rect<s32>& area = Parent->getAbsolutePosition();
        DesiredRect = core::rect<s32>(0, 0, area.getWidth(), area.getHeight());
        LastParentRect = area;
    }
    IGUIElement::updateAbsolutePosition();
}

void CGUIModalScreen::addChild(IGUIElement* child)
{
    IGUIElement::addChild(child);
    if (Environment)
        Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child)
{
    // Leaving the parent may release the screen before this call ends.
    grab();
    IGUIElement::removeChild(child);
    if (Children.empty())
        remove();
    drop();
}

bool CGUIModalScreen::passToParent(const SEvent& event)
{
    if (Parent)
        Parent->OnEvent(event);
    return true;
}

bool CGUIModalScreen::OnEvent(const SEvent& event)
{
    switch (event.eventType) {
    case EET_GUI_EVENT:
        return onGUIEvent(event);
    case EET_MOUSE_INPUT_EVENT:
        // A press that reaches the screen itself missed every child.
        if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN)
            MouseDownTime = os::Timer::getTime();
        return passToParent(event);
    default:
        return passToParent(event);
    }
}

bool CGUIModalScreen::onGUIEvent(const SEvent& event)
{
    switch (event.GUIEvent.kind) {
    case EGUI_EVENT_FOCUSED:
        if (!contains(event.GUIEvent.caller) && Environment)
            Environment->setFocus(this);
        return false;
    case EGUI_EVENT_FOCUS_LOST:
        if (contains(event.GUIEvent.element))
            return IGUIElement::OnEvent(event);
        MouseDownTime = os::Timer::getTime();
        return true;
    case EGUI_EVENT_ELEMENT_CLOSED:
        return IGUIElement::OnEvent(event);
    default:
        return passToParent(event);
    }
}

bool CGUIModalScreen::blinking(u32 now) const
{
    // Unsigned: the difference wraps with the clock.
    return now - MouseDownTime < BLINK_TIME_MS && (now / BLINK_PHASE_MS) % 2 == 1;
}

void CGUIModalScreen::draw()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!skin)
        return;
    if (blinking(os::Timer::getTime())) {
        const video::SColor highlight = skin->getColor(EGDC_3D_HIGHLIGHT);
        for (ChildList::Iterator it = Children.begin(); it != Children.end(); ++it) {
            if (!(*it)->isVisible())
                continue;
            core::rect<s32> frame = (*it)->getAbsolutePosition();
            frame.UpperLeftCorner -= core::position2d<s32>(1, 1);
            frame.LowerRightCorner += core::position2d<s32>(1, 1);
            skin->draw2DRectangle(this, highlight, frame, &AbsoluteClippingRect);
        }
    }
    IGUIElement::draw();
}

} // namespace gui
} // namespace vuz
