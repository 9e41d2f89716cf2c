/*
 * Keeps a position between 0 and Max and lets keys, wheel, arrow buttons, thumb drags and held
 * presses on the tray change it. Input ends in setPos, which clamps the value and recomputes the
 * thumb's place but tells nobody; the input handlers call sendChange themselves. A press on the
 * tray only records where it aims, and draw then moves the position there step by step, so that
 * repeat depends on the bar being drawn. draw also stores the thumb's rectangle in SliderRect,
 * against which later mouse events are tested.
 */
#include "gui/CGUIScrollBar.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"

#include <algorithm>
#include <cstdint>

namespace vuz {
namespace gui {

namespace {

// These are the starting steps and also the replacements when a setter is given a step of 0 or
// less.
const s32 DEFAULT_SMALL_STEP = 10;
const s32 DEFAULT_LARGE_STEP = 50;

// Where an arrow button sits and how it follows the bar's size.
struct ArrowLayout
{
    core::rect<s32> rect;
    EGUI_DEFAULT_ICON icon;
    EGUI_ALIGNMENT left, right, top, bottom;
};

// The arrows are squares as wide as the bar is thick, one at each end. A horizontal bar of 200 by
// 20 gets them at 0 to 20 and 180 to 200. Both edges of an arrow along the bar are aligned to the
// same end, so it keeps its size there, while across the bar it stretches.
ArrowLayout arrowLayout(bool horizontal, bool start, s32 w, s32 h)
{
    const EGUI_ALIGNMENT UL = EGUI_ALIGN_UPPER_LEFT;
    const EGUI_ALIGNMENT LR = EGUI_ALIGN_LOWER_RIGHT;
    if (horizontal)
        return start ? ArrowLayout{core::rect<s32>(0, 0, h, h), EGDI_CURSOR_LEFT, UL, UL, UL, LR}
                     : ArrowLayout{core::rect<s32>(w - h, 0, w, h), EGDI_CURSOR_RIGHT, LR, LR, UL, LR};
    return start ? ArrowLayout{core::rect<s32>(0, 0, w, w), EGDI_CURSOR_UP, UL, LR, UL, UL}
                 : ArrowLayout{core::rect<s32>(0, h - w, w, h), EGDI_CURSOR_DOWN, UL, LR, LR, LR};
}

// Whole notches, truncated; saturated, and 0 for a value that is no number.
s64 wheelNotches(f32 wheel)
{
    // Written as a negated comparison so that NaN comes in here too and yields 0. Casting NaN or a
    // value outside s32 to s32 is undefined, so both ends are dealt with before the cast; 2.9
    // gives 2 and -0.5 gives 0.
    if (!(wheel > -2147483648.0f))
        return wheel < 0.0f ? -2147483648LL : 0;
    if (wheel >= 2147483648.0f)
        return 2147483647LL;
    return static_cast<s32>(wheel);
}

} // namespace

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                             core::rect<s32> rectangle, bool noclip)
    : IGUIScrollBar(environment, parent, id, rectangle), UpButton(nullptr), DownButton(nullptr), SliderRect(0, 0, 0, 0),
      Dragging(false), Horizontal(horizontal), DraggedBySlider(false), TrayClick(false), Pos(0), DrawPos(0),
      DrawHeight(0), Max(100), SmallStep(DEFAULT_SMALL_STEP), LargeStep(DEFAULT_LARGE_STEP), DesiredPos(0),
      LastChange(0)
{
    // Must come before anything that calls setMax, which uses both buttons without a null test.
    refreshControls();
    // After the buttons exist, so they are made clipped.
    setNotClipped(noclip);
    setTabStop(true);
    setTabOrder(-1);
    setPos(0);
}

CGUIScrollBar::~CGUIScrollBar()
{
    if (UpButton)
        UpButton->drop();
    if (DownButton)
        DownButton->drop();
}

s32 CGUIScrollBar::length() const
{
    return Horizontal ? RelativeRect.getWidth() : RelativeRect.getHeight();
}

s32 CGUIScrollBar::thickness() const
{
    return Horizontal ? RelativeRect.getHeight() : RelativeRect.getWidth();
}

s32 CGUIScrollBar::travel() const
{
    // Two arrows and the thumb each take one thickness, so a bar of 200 by 20 leaves 200 - 60 =
    // 140.
    return length() - 3 * thickness();
}

void CGUIScrollBar::setMax(s32 max)
{
    // Max is kept at 0 or above, which setPos relies on for its clamp. At 0 there is nothing to
    // scroll, so the arrows are disabled.
    Max = max > 0 ? max : 0;
    const bool enable = Max != 0;
    UpButton->setEnabled(enable);
    DownButton->setEnabled(enable);
    // Clamps the current position to the new maximum; no change event is sent for it.
    setPos(Pos);
}

void CGUIScrollBar::setSmallStep(s32 step)
{
    SmallStep = step > 0 ? step : DEFAULT_SMALL_STEP;
}

void CGUIScrollBar::setLargeStep(s32 step)
{
    LargeStep = step > 0 ? step : DEFAULT_LARGE_STEP;
}

// Holds Pos within 0 and Max and refreshes the thumb, without an event. A caller that wants the
// parent to know compares Pos before and after, then calls sendChange.
void CGUIScrollBar::setPos(s32 pos)
{
    if (pos < 0)
        Pos = 0;
    else if (pos >= Max)
        Pos = Max;
    else
        Pos = pos;
    updateDrawPos();
}

void CGUIScrollBar::moveBy(s64 delta)
{
    // Wide enough that no step size or wheel value overflows before the clamp.
    const s64 target = static_cast<s64>(Pos) + delta;
    setPos(static_cast<s32>(std::clamp<s64>(target, INT32_MIN, INT32_MAX)));
}

void CGUIScrollBar::updateDrawPos()
{
    const s32 t = thickness();
    const s32 room = travel();
    // A bar with no room for a tray keeps its thumb right after the start button.
    const f32 f = (Max != 0 && room > 0) ? static_cast<f32>(room) / static_cast<f32>(Max) : 0.0f;
    // Half a thickness is the thumb's centre at position 0, measured from the inner edge of the
    // start arrow. On a bar of 200 by 20 with Max 100, position 50 gives 10 + 50 * 1.4 = 80.
    DrawPos = static_cast<s32>(static_cast<f32>(t) * 0.5f + static_cast<f32>(Pos) * f);
    DrawHeight = t;
}

s32 CGUIScrollBar::getPosFromMousePos(s32 x, s32 y) const
{
    const s32 room = travel();
    if (room <= 0)
        return 0;
    const s32 p = Horizontal ? x - AbsoluteRect.UpperLeftCorner.X : y - AbsoluteRect.UpperLeftCorner.Y;
    // Undoes updateDrawPos: at position 0 the thumb's centre lies one arrow and half a thumb from
    // the bar's start. On a bar of 200 by 20 with Max 100, a pointer at 100 gives (100 - 30) / 140
    // * 100 = 50, and one at 10 gives -14, which setPos later clamps.
    const f32 along = static_cast<f32>(p) - 1.5f * static_cast<f32>(thickness());
    return static_cast<s32>((along / static_cast<f32>(room)) * static_cast<f32>(Max));
}

void CGUIScrollBar::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    // The arrows and the thumb's place are derived from the bar's size, so both follow each new
    // layout.
    refreshControls();
    updateDrawPos();
}

IGUIButton* CGUIScrollBar::makeButton(const core::rect<s32>& r)
{
    // The reference that comes with new is kept in UpButton or DownButton and dropped by the
    // destructor, so no grab is needed.
    IGUIButton* button = new CGUIButton(Environment, this, -1, r, NoClip);
    button->setSubElement(true);
    // Tabbing stops at the bar itself and not at its arrows.
    button->setTabStop(false);
    return button;
}

void CGUIScrollBar::refreshControls()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    IGUISpriteBank* sprites = skin ? skin->getSpriteBank() : nullptr;
    const video::SColor color = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor();
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    // Pointers to the members, so the loop can fill in a missing button; index 0 is the arrow at
    // the start.
    IGUIButton** buttons[2] = {&UpButton, &DownButton};
    for (int i = 0; i < 2; ++i) {
        const ArrowLayout layout = arrowLayout(Horizontal, i == 0, w, h);
        IGUIButton*& button = *buttons[i];
        if (!button)
            button = makeButton(layout.rect);
        if (sprites) {
            const s32 icon = static_cast<s32>(skin->getIcon(layout.icon));
            button->setSpriteBank(sprites);
            button->setSprite(EGBS_BUTTON_UP, icon, color, false);
            button->setSprite(EGBS_BUTTON_DOWN, icon, color, false);
        }
        button->setRelativePosition(layout.rect);
        button->setAlignment(layout.left, layout.right, layout.top, layout.bottom);
    }
}

bool CGUIScrollBar::isInside(s32 x, s32 y) const
{
    // Tests the clipped area, so a part of the bar that is cut off does not count as inside.
    return AbsoluteClippingRect.isPointInside(core::position2d<s32>(x, y));
}

core::rect<s32> CGUIScrollBar::thumbRect() const
{
    core::rect<s32> r = AbsoluteRect;
    const s32 start = Horizontal ? AbsoluteRect.UpperLeftCorner.X : AbsoluteRect.UpperLeftCorner.Y;
    // DrawPos starts at the inner edge of the arrow, so one thickness is added. On a bar of 200 by
    // 20, DrawPos 80 gives 80 + 20 - 10 = 90, a thumb from 90 to 110.
    const s32 from = start + DrawPos + thickness() - DrawHeight / 2;
    if (Horizontal) {
        r.UpperLeftCorner.X = from;
        r.LowerRightCorner.X = from + DrawHeight;
    } else {
        r.UpperLeftCorner.Y = from;
        r.LowerRightCorner.Y = from + DrawHeight;
    }
    return r;
}

void CGUIScrollBar::sendChange()
{
    sendToParent(EGUI_EVENT_SCROLL_BAR_CHANGED);
}

bool CGUIScrollBar::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);
    switch (event.eventType) {
    case EET_KEY_INPUT_EVENT:
        return onKey(event);
    case EET_GUI_EVENT:
        return onGUI(event);
    case EET_MOUSE_INPUT_EVENT:
        return onMouse(event);
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUIScrollBar::onKey(const SEvent& event)
{
    if (!event.pressedDown)
        return IGUIElement::OnEvent(event);
    const s32 old = Pos;
    switch (event.keyCode) {
    case KEY_PRIOR:
        moveBy(-static_cast<s64>(LargeStep));
        break;
    case KEY_NEXT:
        moveBy(LargeStep);
        break;
    case KEY_END:
        setPos(Max);
        break;
    case KEY_HOME:
        setPos(0);
        break;
    case KEY_LEFT:
    case KEY_UP:
        moveBy(-static_cast<s64>(SmallStep));
        break;
    case KEY_RIGHT:
    case KEY_DOWN:
        moveBy(SmallStep);
        break;
    default:
        return IGUIElement::OnEvent(event);
    }
    // Scroll keys are taken even at the end of the range, but the parent hears of them only when
    // the position moved.
    if (Pos != old)
        sendChange();
    return true;
}

bool CGUIScrollBar::onGUI(const SEvent& event)
{
    if (event.GUIEvent.kind == EGUI_EVENT_BUTTON_CLICKED) {
        if (event.GUIEvent.caller == UpButton)
            moveBy(-static_cast<s64>(SmallStep));
        else if (event.GUIEvent.caller == DownButton)
            moveBy(SmallStep);
        // Kept: every click reports, even one that could not move the position.
        sendChange();
        return true;
    }
    // Without the focus the bar gives up the drag, so later mouse moves no longer scroll it.
    if (event.GUIEvent.kind == EGUI_EVENT_FOCUS_LOST && event.GUIEvent.caller == this)
        Dragging = false;
    return IGUIElement::OnEvent(event);
}

bool CGUIScrollBar::onMouse(const SEvent& event)
{
    switch (event.mouseEvent) {
    case EMIE_LMOUSE_PRESSED_DOWN:
        if (!isInside(event.mouseX, event.mouseY))
            return IGUIElement::OnEvent(event);
        Dragging = true;
        // Uses the thumb as last drawn, which is what the user aimed at. With Max 0 SliderRect is
        // the whole bar, so a press there counts as a thumb drag and starts no tray steps.
        DraggedBySlider = SliderRect.isPointInside(core::position2d<s32>(event.mouseX, event.mouseY));
        TrayClick = !DraggedBySlider;
        // The press itself moves nothing; for a press on the tray repeatTrayStep heads for this
        // position at the next draw that is due.
        DesiredPos = getPosFromMousePos(event.mouseX, event.mouseY);
        return true;
    case EMIE_LMOUSE_LEFT_UP:
    case EMIE_MOUSE_MOVED:
        return Dragging ? onDrag(event) : IGUIElement::OnEvent(event);
    case EMIE_MOUSE_WHEEL:
        if (!Environment || !Environment->hasFocus(this))
            return IGUIElement::OnEvent(event);
        // A positive wheel value lowers the position: one notch with a step of 10 gives -10. The
        // product of two s32 values fits in s64, so extreme input does not overflow here.
        moveBy(-static_cast<s64>(SmallStep) * wheelNotches(event.wheel));
        sendChange();
        return true;
    default:
        return IGUIElement::OnEvent(event);
    }
}

// Handles moves and the release while a press is held. Once DraggedBySlider is set it stays set
// until the next press, so the thumb keeps following the pointer even outside the bar.
bool CGUIScrollBar::onDrag(const SEvent& event)
{
    const bool release = event.mouseEvent == EMIE_LMOUSE_LEFT_UP;
    if (release)
        Dragging = false;
    const s32 n = getPosFromMousePos(event.mouseX, event.mouseY);
    const s32 old = Pos;
    if (DraggedBySlider) {
        setPos(n);
    } else {
        if (!isInside(event.mouseX, event.mouseY)) {
            // Outside the bar the tray steps pause; a move back in sets TrayClick again and they
            // go on.
            TrayClick = false;
            if (!release)
                return true;
        } else {
            // A held press that wanders onto the thumb turns into a thumb drag.
            DraggedBySlider = SliderRect.isPointInside(core::position2d<s32>(event.mouseX, event.mouseY));
            TrayClick = !DraggedBySlider;
        }
        if (DraggedBySlider)
            setPos(n);
        else
            DesiredPos = n;
    }
    if (Pos != old)
        sendChange();
    return true;
}

// Called at each draw, it takes at most one step per TRAY_REPEAT_MS while the tray is held.
void CGUIScrollBar::repeatTrayStep()
{
    const u32 now = os::Timer::getRealTime();
    if (!Dragging || DraggedBySlider || !TrayClick || now <= LastChange + TRAY_REPEAT_MS)
        return;
    LastChange = now;
    const s32 old = Pos;
    const s64 desired = DesiredPos;
    // Goes by whole large steps until the target is less than one away, then lands on it. From 0
    // towards 70 with a step of 50 the position becomes 50, then 70.
    if (desired >= static_cast<s64>(Pos) + LargeStep)
        moveBy(LargeStep);
    else if (desired <= static_cast<s64>(Pos) - LargeStep)
        moveBy(-static_cast<s64>(LargeStep));
    else
        setPos(DesiredPos);
    if (Pos != old)
        sendChange();
}

void CGUIScrollBar::draw()
{
    if (!isVisible())
        return;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!skin)
        return;
    // A change reported from here may make the parent remove the bar mid-draw.
    grab();
    // Runs before the painting, so the thumb is drawn at the position just reached.
    repeatTrayStep();
    SliderRect = AbsoluteRect;
    skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), SliderRect, &AbsoluteClippingRect);
    if (Max != 0) {
        SliderRect = thumbRect();
        skin->draw3DButtonPaneStandard(this, SliderRect, &AbsoluteClippingRect);
    }
    IGUIElement::draw();
    drop();
}

void CGUIScrollBar::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("Horizontal", Horizontal, false);
    out->addInt("Value", Pos, false);
    out->addInt("Max", Max, false);
    out->addInt("SmallStep", SmallStep, false);
    out->addInt("LargeStep", LargeStep, false);
}

void CGUIScrollBar::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    // Read before the maximum and the value, because setPos places the thumb along the axis this
    // selects.
    Horizontal = in->getAttributeAsBool("Horizontal");
    // The maximum first, so the value is clamped to the stored one.
    setMax(in->getAttributeAsInt("Max"));
    setPos(in->getAttributeAsInt("Value"));
    setSmallStep(in->getAttributeAsInt("SmallStep"));
    setLargeStep(in->getAttributeAsInt("LargeStep"));
    // The direction may have changed, so the arrows are moved to the ends of the axis now in use.
    refreshControls();
}

} // namespace gui
} // namespace vuz
