/*
 * Keeps a yes/no value that the user flips by key or mouse, and draws it as a box with a caption.
 * A press only sets Pressed; the release clears it and calls toggle, which changes Checked and
 * tells the parent. Escape or a loss of focus ends a press without changing the value.
 */
#include "gui/CGUICheckBox.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

namespace vuz {
namespace gui {

namespace {

// Pixels between the box and the caption.
const s32 CHECK_BOX_CAPTION_GAP = 5;

} // namespace

CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUICheckBox(environment, parent, id, rectangle), Pressed(false), Checked(checked), PressTime(0)
{
    setTabStop(true);
    setTabOrder(-1);
}

void CGUICheckBox::toggle()
{
    if (!Parent)
        return;
    // Changed before the event is sent, so a handler that calls isChecked gets the new value.
    Checked = !Checked;
    sendToParent(EGUI_EVENT_CHECK_BOX_CHANGED);
}

bool CGUICheckBox::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);

    switch (event.eventType) {
    case EET_KEY_INPUT_EVENT:
        return onKey(event);
    case EET_GUI_EVENT:
        // The caller is compared so that a focus-lost event about another element does not end
        // this press.
        if (event.GUIEvent.kind == EGUI_EVENT_FOCUS_LOST && event.GUIEvent.caller == this)
            Pressed = false;
        return IGUIElement::OnEvent(event);
    case EET_MOUSE_INPUT_EVENT:
        return onMouse(event);
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUICheckBox::onKey(const SEvent& event)
{
    const bool clickKey = event.keyCode == KEY_SPACE || event.keyCode == KEY_RETURN;
    if (event.pressedDown && clickKey) {
        Pressed = true;
        return true;
    }
    // From here on a press must be in progress, so a key release without one, as after Escape,
    // changes nothing.
    if (!Pressed)
        return IGUIElement::OnEvent(event);
    if (event.pressedDown && event.keyCode == KEY_ESCAPE) {
        Pressed = false;
        return true;
    }
    if (!event.pressedDown && clickKey) {
        Pressed = false;
        // Last: the handler may remove the check box.
        toggle();
        return true;
    }
    return IGUIElement::OnEvent(event);
}

bool CGUICheckBox::onMouse(const SEvent& event)
{
    if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN) {
        Pressed = true;
        PressTime = os::Timer::getTime();
        Environment->setFocus(this);
        return true;
    }
    if (event.mouseEvent == EMIE_LMOUSE_LEFT_UP) {
        // Saved first: should removeFocus deliver a focus-lost event at once, OnEvent would clear
        // Pressed and the click would be lost.
        const bool wasPressed = Pressed;
        Environment->removeFocus(this);
        Pressed = false;
        // A press that is dragged off and let go outside leaves Checked alone. toggle comes last
        // here too, as its handler may remove the check box.
        if (wasPressed && isPointInside(core::position2d<s32>(event.mouseX, event.mouseY)))
            toggle();
        return true;
    }
    return IGUIElement::OnEvent(event);
}

void CGUICheckBox::draw()
{
    if (!IsVisible)
        return;

    // Colours, box size and font come from the skin; without one only the children are drawn.
    if (IGUISkin* skin = Environment->getSkin()) {
        const s32 side = skin->getSize(EGDS_CHECK_BOX_WIDTH);
        const s32 left = AbsoluteRect.UpperLeftCorner.X;
        // Centres the box vertically: a height of 30 and a side of 13 give (30 - 13) / 2 = 8, so
        // the box starts 8 pixels below the top.
        const s32 top = AbsoluteRect.UpperLeftCorner.Y + (AbsoluteRect.getHeight() - side) / 2;
        const core::rect<s32> box(left, top, left + side, top + side);

        // A box being pressed and a disabled one share the same pane colour.
        const EGUI_DEFAULT_COLOR pane = Pressed || !isEnabled() ? EGDC_3D_FACE : EGDC_ACTIVE_CAPTION;
        skin->draw3DSunkenPane(this, skin->getColor(pane), false, true, box, &AbsoluteClippingRect);
        if (Checked)
            skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED,
                           box.getCenter(),
                           PressTime, os::Timer::getTime(), false, &AbsoluteClippingRect);

        IGUIFont* font = skin->getFont(EGDF_DEFAULT);
        if (!Text.empty() && font) {
            core::rect<s32> caption = AbsoluteRect;
            // With left at 10 and a side of 13, the caption starts at 10 + 13 + 5 = 28.
            caption.UpperLeftCorner.X = left + side + CHECK_BOX_CAPTION_GAP;
            // Kept in the button text colour even when disabled.
            font->draw(Text.c_str(), caption, skin->getColor(EGDC_BUTTON_TEXT), false, true, &AbsoluteClippingRect);
        }
    }

    IGUIElement::draw();
}

void CGUICheckBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("Checked", Checked, false);
}

void CGUICheckBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // Assigned without toggle, so loading sends no change event to the parent.
    Checked = in->getAttributeAsBool("Checked");
    IGUIElement::deserializeAttributes(in, options);
}

} // namespace gui
} // namespace vuz
