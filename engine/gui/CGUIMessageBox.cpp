/*
 * Lays out a message above a row of answer buttons and turns clicks and keys into one choice sent
 * to the parent. The constructor and deserializeAttributes both finish in refreshControls, which
 * places the message first because its measured height sets the height of the box and the top of
 * the button row. Flags decides which buttons exist; the pointer of an absent button is null, and
 * the event code tests for that. A key going down only pushes a button and sets Pressed, and its
 * release makes the choice. Clicks and releases meet in choose, after which the box may no longer
 * exist.
 */
#include "gui/CGUIMessageBox.h"

#include "core/Keycodes.h"
#include "core/vuzMath.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIStaticText.h"
#include "io/IAttributes.h"

#include <cmath>

namespace vuz {
namespace gui {

namespace {

// The room left below the message for the button row and the bottom
// border, in button heights.
const f32 BUTTON_ROW_ROOM = 2.5f;

// A layout value held within s32, whatever sizes a loaded skin holds.
s32 fit(s64 value)
{
    // Whole numbers within s32 are exact in f64, so ordinary sizes pass unchanged and only values
    // beyond the range are cut.
    return core::truncateSaturated<s32>(static_cast<f64>(value));
}

} // namespace

// The skin sizes of the layout, wide enough that no sum of them overflows.
struct CGUIMessageBox::Metrics
{
    explicit Metrics(const IGUISkin* skin)
        : buttonHeight(skin->getSize(EGDS_BUTTON_HEIGHT)), buttonWidth(skin->getSize(EGDS_BUTTON_WIDTH)),
          gap(skin->getSize(EGDS_WINDOW_BUTTON_WIDTH)), title(gap + 2)
    {
    }

    s64 buttonHeight;
    s64 buttonWidth;
    s64 gap;
    // Computed from gap, so gap must stay declared above it: members are initialised in the order
    // of declaration. The sum equals the height of the title bar that
    // CGUISkin::draw3DWindowBackground returns, 17 for a window button of 15.
    s64 title;
};

// The order here is the left-to-right order of the row and also decides which button gets the
// focus first. Layout and destructor walk the table, but the click, key and attribute code names
// each button itself, so a new entry needs a branch there too.
const CGUIMessageBox::ButtonSlot CGUIMessageBox::BUTTON_SLOTS[4] = {
    {EMBF_OK, &CGUIMessageBox::OkButton, EGDT_MESSAGE_BOX_OKAY},
    {EMBF_CANCEL, &CGUIMessageBox::CancelButton, EGDT_MESSAGE_BOX_CANCEL},
    {EMBF_YES, &CGUIMessageBox::YesButton, EGDT_MESSAGE_BOX_YES},
    {EMBF_NO, &CGUIMessageBox::NoButton, EGDT_MESSAGE_BOX_NO},
};

CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, s32 flags,
                               IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIWindow(environment, parent, id, rectangle), OkButton(nullptr), CancelButton(nullptr), YesButton(nullptr),
      NoButton(nullptr), StaticText(nullptr), Flags(flags), MessageText(text), Pressed(false)
{
    Type = EGUI_ELEMENT_MESSAGE_BOX;
    Environment->setFocus(nullptr);
    // A message box is never minimised or maximised.
    if (getMaximizeButton())
        getMaximizeButton()->remove();
    if (getMinimizeButton())
        getMinimizeButton()->remove();
    if (caption)
        setText(caption);
    // The box must hold the focus before refreshControls runs, because placeButtons passes it on
    // to a button only if the box has it.
    Environment->setFocus(this);
    refreshControls();
}

CGUIMessageBox::~CGUIMessageBox()
{
    // Releases the references taken with grab in placeMessage and placeButtons; a pointer is null
    // if its control was not made or was taken away again.
    if (StaticText)
        StaticText->drop();
    for (const ButtonSlot& slot : BUTTON_SLOTS)
        if (this->*slot.button)
            (this->*slot.button)->drop();
}

void CGUIMessageBox::refreshControls()
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin)
        return;
    const Metrics m(skin);
    const s64 textHeight = placeMessage(m);

    // As tall as the message needs, centred vertically in the parent.
    const s64 rowRoom = static_cast<s64>(std::floor(static_cast<f32>(m.buttonHeight) * BUTTON_ROW_ROOM));
    const s64 height = textHeight + m.title + rowRoom;
    // Without a parent the box's own height stands in, which puts its top at 0.
    const s64 parentHeight = Parent ? Parent->getAbsolutePosition().getHeight() : height;
    core::rect<s32> r = RelativeRect;
    r.UpperLeftCorner.Y = fit((parentHeight - height) / 2);
    r.LowerRightCorner.Y = fit(r.UpperLeftCorner.Y + height);
    setRelativePosition(r);

    placeButtons(skin, m, textHeight);
}

// Lays the text out in a provisional rectangle, measures it, then shrinks the rectangle to the
// measured height. The width has to be right at the first step, since word wrap makes the height
// depend on it.
s32 CGUIMessageBox::placeMessage(const Metrics& m)
{
    const s64 cw = AbsoluteClippingRect.getWidth();
    const s64 ch = AbsoluteClippingRect.getHeight();
    const s64 left = m.buttonWidth / 2;
    const s64 top = m.title + m.buttonHeight / 2;
    // Leaves half a button width free on each side: with a width of 400 and buttons of 80 the text
    // runs from 40 to 360. The bottom edge holds only until the text is measured.
    core::rect<s32> r(fit(left), fit(top), fit(left + cw - m.buttonWidth), fit(top + ch - 3 * m.buttonHeight));

    if (!StaticText) {
        StaticText = Environment->addStaticText(MessageText.c_str(), r, false, false, this, -1, false);
        StaticText->setWordWrap(true);
        StaticText->setSubElement(true);
        // The box keeps its own reference, so the pointer stays valid for later refreshes and for
        // the destructor.
        StaticText->grab();
    } else {
        StaticText->setRelativePosition(r);
        StaticText->setText(MessageText.c_str());
    }

    const s32 textHeight = StaticText->getTextHeight();
    r.LowerRightCorner.Y = fit(static_cast<s64>(r.UpperLeftCorner.Y) + textHeight);
    StaticText->setRelativePosition(r);
    return textHeight;
}

void CGUIMessageBox::placeButtons(IGUISkin* skin, const Metrics& m, s64 textHeight)
{
    s64 count = 0;
    for (const ButtonSlot& slot : BUTTON_SLOTS)
        if (Flags & slot.flag)
            ++count;
    // Each button takes its width and one gap, the last one included. Two buttons of 80 with a gap
    // of 15 in a width of 400 give a step of 95 and start at (400 - 190) / 2 = 105 and 200.
    const s64 step = m.buttonWidth + m.gap;
    const s64 top = m.title + 2 * (m.buttonHeight / 2) + textHeight;
    s64 left = (AbsoluteClippingRect.getWidth() - count * step) / 2;

    for (const ButtonSlot& slot : BUTTON_SLOTS) {
        IGUIButton*& button = this->*slot.button;
        if (!(Flags & slot.flag)) {
            // The flag may have been cleared by deserializeAttributes. The button leaves the tree,
            // the box gives up its reference, and the null pointer lets a later refresh make a new
            // one.
            if (button) {
                button->remove();
                button->drop();
                button = nullptr;
            }
            continue;
        }
        const core::rect<s32> r(fit(left), fit(top), fit(left + m.buttonWidth), fit(top + m.buttonHeight));
        if (button) {
            button->setRelativePosition(r);
        } else {
            button = Environment->addButton(r, this, -1);
            button->setSubElement(true);
            button->grab();
        }
        // Set on reused buttons as well, so a refresh picks up a changed skin text.
        button->setText(skin->getDefaultText(slot.text));
        left += step;
    }

    if (Environment->hasFocus(this)) {
        for (const ButtonSlot& slot : BUTTON_SLOTS) {
            if (this->*slot.button) {
                Environment->setFocus(this->*slot.button);
                break;
            }
        }
    }
}

bool CGUIMessageBox::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return CGUIWindow::OnEvent(event);
    switch (event.eventType) {
    case EET_GUI_EVENT:
        if (event.GUIEvent.kind == EGUI_EVENT_BUTTON_CLICKED)
            return onButtonClicked(event);
        return CGUIWindow::OnEvent(event);
    case EET_KEY_INPUT_EVENT:
        if (event.pressedDown) {
            // The press is still offered to the window, whose answer is returned; only the release
            // can end the box.
            onKeyDown(event.keyCode);
            return CGUIWindow::OnEvent(event);
        }
        return onKeyUp(event);
    default:
        return CGUIWindow::OnEvent(event);
    }
}

bool CGUIMessageBox::onButtonClicked(const SEvent& event)
{
    const IGUIElement* caller = event.GUIEvent.caller;
    // Absent buttons are null pointers, so a null caller would match the first absent one below
    // and count as a choice.
    if (!caller)
        return CGUIWindow::OnEvent(event);
    if (caller == OkButton)
        return choose(EGUI_EVENT_MESSAGE_BOX_OK);
    // Closing the window counts as Cancel, even in a box made without a Cancel button.
    if (caller == CancelButton || caller == getCloseButton())
        return choose(EGUI_EVENT_MESSAGE_BOX_CANCEL);
    if (caller == YesButton)
        return choose(EGUI_EVENT_MESSAGE_BOX_YES);
    if (caller == NoButton)
        return choose(EGUI_EVENT_MESSAGE_BOX_NO);
    return CGUIWindow::OnEvent(event);
}

// Pressed is set only if the button exists, so the key of an absent button does not prepare a
// choice.
void CGUIMessageBox::pushButton(IGUIButton* button)
{
    if (!button)
        return;
    button->setPressed(true);
    Pressed = true;
}

void CGUIMessageBox::onKeyDown(s32 key)
{
    switch (key) {
    case KEY_RETURN:
        pushButton(OkButton);
        break;
    case KEY_KEY_Y:
        pushButton(YesButton);
        break;
    case KEY_KEY_N:
        pushButton(NoButton);
        break;
    case KEY_ESCAPE:
        // Return down and then Escape down lifts OK again and clears Pressed, so letting go of
        // either key chooses nothing and the box stays open.
        if (Pressed) {
            // A second key takes back what the first pushed.
            for (IGUIButton* button : {OkButton, YesButton, NoButton})
                if (button)
                    button->setPressed(false);
            Pressed = false;
        } else {
            if (CancelButton)
                CancelButton->setPressed(true);
            else if (getCloseButton() && getCloseButton()->isVisible())
                getCloseButton()->setPressed(true);
            Pressed = true;
        }
        break;
    default:
        break;
    }
}

bool CGUIMessageBox::onKeyUp(const SEvent& event)
{
    // A release with no push before it, such as that of a key already held when the box opened,
    // goes on to the window.
    if (Pressed) {
        const s32 key = event.keyCode;
        if (key == KEY_RETURN && OkButton)
            return choose(EGUI_EVENT_MESSAGE_BOX_OK);
        if (key == KEY_ESCAPE && (CancelButton || getCloseButton()))
            return choose(EGUI_EVENT_MESSAGE_BOX_CANCEL);
        if (key == KEY_KEY_Y && YesButton)
            return choose(EGUI_EVENT_MESSAGE_BOX_YES);
        if (key == KEY_KEY_N && NoButton)
            return choose(EGUI_EVENT_MESSAGE_BOX_NO);
    }
    return CGUIWindow::OnEvent(event);
}

// Callers must return at once and touch no member afterwards, since the final drop may destroy the
// box.
bool CGUIMessageBox::choose(s32 kind)
{
    // The parent hears of the choice before the box leaves it; the box may
    // be released by leaving, so it is held to the end of the call.
    grab();
    sendToParent(kind);
    remove();
    drop();
    return true;
}

void CGUIMessageBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    CGUIWindow::serializeAttributes(out, options);
    out->addBool("OkayButton", (Flags & EMBF_OK) != 0, false);
    out->addBool("CancelButton", (Flags & EMBF_CANCEL) != 0, false);
    out->addBool("YesButton", (Flags & EMBF_YES) != 0, false);
    out->addBool("NoButton", (Flags & EMBF_NO) != 0, false);
    out->addString("MessageText", MessageText.c_str(), false);
}

void CGUIMessageBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // The flags are rebuilt from nothing, so a button whose attribute does not read as true is
    // taken away by refreshControls.
    Flags = 0;
    if (in->getAttributeAsBool("OkayButton"))
        Flags |= EMBF_OK;
    if (in->getAttributeAsBool("CancelButton"))
        Flags |= EMBF_CANCEL;
    if (in->getAttributeAsBool("YesButton"))
        Flags |= EMBF_YES;
    if (in->getAttributeAsBool("NoButton"))
        Flags |= EMBF_NO;
    MessageText = in->getAttributeAsStringW("MessageText");
    CGUIWindow::deserializeAttributes(in, options);
    // Comes last, because the layout depends on the flags, the message and the state the window
    // has just read.
    refreshControls();
}

} // namespace gui
} // namespace vuz
