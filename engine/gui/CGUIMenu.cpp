/*
 * Lays out, draws and drives a horizontal bar of menu items. Layout measures the captions, stores
 * a size and an x offset in each item, sizes the bar and then places the sub menus. Drawing and
 * the column rectangles read those stored values, so a change of items or font needs a new layout
 * first. A press takes the focus, highlights the item under the pointer and closes sub menus that
 * were open before it. Pointer moves count only while the bar has the focus, and losing it to an
 * element outside the bar closes the sub menus.
 */
#include "gui/CGUIMenu.h"

#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"

namespace vuz {
namespace gui {

namespace {

// Pixels added to a caption's measured width and below the height of "A".
const s32 BAR_CAPTION_EXTRA_WIDTH = 20;
const s32 BAR_EXTRA_HEIGHT = 5;

} // namespace

CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id, const core::rect<s32>& rectangle)
    : CGUIContextMenu(environment, parent, id, rectangle, false, true)
{
    Type = EGUI_ELEMENT_MENU;
    // Clipped by its parent, unlike a pop-up menu.
    setNotClipped(false);
    layoutHorizontally();
}

void CGUIMenu::recalculateSize()
{
    layoutHorizontally();
}

void CGUIMenu::layoutHorizontally()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    // Without a font no caption can be measured: the items keep their earlier sizes and offsets,
    // and no sub menu is placed.
    if (!font) {
        // Kept: set without recomputing the absolute rectangles.
        if (Parent && skin)
            RelativeRect = core::rect<s32>(0, 0, Parent->getAbsolutePosition().LowerRightCorner.X,
                                           skin->getSize(EGDS_MENU_HEIGHT));
        return;
    }

    const s32 height = font->getDimension(L"A").Height + BAR_EXTRA_HEIGHT;
    s32 x = 0;
    for (u32 i = 0; i < Items.size(); ++i) {
        SItem& item = Items[i];
        if (item.isSeparator) {
            // Zero width: the next item starts at the same x, as if the separator were not there.
            item.dim = core::dimension2d<s32>(0, height);
        } else {
            item.dim = font->getDimension(item.text.c_str());
            item.dim.Width += BAR_CAPTION_EXTRA_WIDTH;
        }
        // Captions 30 and 40 pixels wide become columns of 50 and 60 at offsets 0 and 50, and x
        // ends at 110.
        item.offset = x;
        x += item.dim.Width;
    }
    // The summed width counts only for a bar without a parent; otherwise the captions have no
    // influence on the bar's width.
    const s32 width = Parent ? Parent->getAbsolutePosition().getWidth() : x;
    setRelativePosition(core::rect<s32>(0, 0, width, height));

    // A second pass, because the bar must have its new rectangle first. Each sub menu is given its
    // item's offset and the bar's height.
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].subMenu)
            placeSubMenu(Items[i].subMenu, Items[i].offset, height);
}

core::rect<s32> CGUIMenu::getHRect(const SItem& item, const core::rect<s32>& absolute) const
{
    core::rect<s32> r = absolute;
    r.UpperLeftCorner.X += item.offset;
    // Uses the left edge already moved above: with the bar at x 10, an offset of 50 and a width of
    // 60, the column runs from 60 to 120.
    r.LowerRightCorner.X = r.UpperLeftCorner.X + item.dim.Width;
    return r;
}

core::rect<s32> CGUIMenu::getRect(const SItem& item, const core::rect<s32>& absolute) const
{
    return getHRect(item, absolute);
}

void CGUIMenu::updateAbsolutePosition()
{
    // Must precede the base call, so that the base works from the parent's present width.
    if (Parent)
        DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
    IGUIElement::updateAbsolutePosition();
}

void CGUIMenu::raise()
{
    if (Parent)
        Parent->bringToFront(this);
}

bool CGUIMenu::onGUI(const SEvent& event)
{
    const IGUIElement* gaining = event.GUIEvent.element;
    switch (event.GUIEvent.kind) {
    case EGUI_EVENT_FOCUS_LOST:
        // Focus that moves to something contained in the bar keeps the sub menus open. A null
        // gaining element counts as outside.
        if (event.GUIEvent.caller == this && !(gaining && contains(gaining))) {
            closeAllSubMenus();
            Highlighted = -1;
        }
        break;
    case EGUI_EVENT_FOCUSED:
        if (event.GUIEvent.caller == this) {
            if (!Parent)
                return false;
            raise();
        }
        break;
    default:
        break;
    }
    return passToParent(event);
}

bool CGUIMenu::onPress(const core::position2d<s32>& p)
{
    if (Environment && !Environment->hasFocus(this))
        Environment->setFocus(this);
    raise();
    // Read before highlight runs, since afterwards it could no longer tell a sub menu opened by
    // this press from one that was open already.
    bool wasOpen = hasOpenSubMenu();
    if (!AbsoluteClippingRect.isPointInside(p)) {
        // A press on an open drop-down chooses its item.
        const u32 result = sendClick(p);
        if (result != 2 && Environment && Environment->hasFocus(this))
            Environment->removeFocus(this);
        // The press was off the bar, so the closing step for presses on the bar must not run.
        wasOpen = false;
    }
    highlight(p, true);
    // A press on the bar while a drop-down is open closes it.
    if (wasOpen)
        closeAllSubMenus();
    return true;
}

bool CGUIMenu::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return passToParent(event);
    if (event.eventType == EET_GUI_EVENT)
        return onGUI(event);
    if (event.eventType != EET_MOUSE_INPUT_EVENT)
        return passToParent(event);

    const core::position2d<s32> p(event.mouseX, event.mouseY);
    switch (event.mouseEvent) {
    case EMIE_LMOUSE_PRESSED_DOWN:
        return onPress(p);
    case EMIE_MOUSE_MOVED:
        // Moves without the focus change nothing, yet they are still reported as handled.
        if (Environment && Environment->hasFocus(this))
            highlight(p, hasOpenSubMenu());
        return true;
    default:
        return passToParent(event);
    }
}

void CGUIMenu::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!skin)
        return;
    // The stored widths and offsets belong to the old font, so they are computed anew before
    // anything is drawn from them.
    if (refreshFont())
        recalculateSize();

    skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
    for (u32 i = 0; i < Items.size(); ++i) {
        const SItem& item = Items[i];
        if (item.isSeparator)
            continue;
        const core::rect<s32> r = getHRect(item, AbsoluteRect);
        const bool highlighted = static_cast<s32>(i) == Highlighted;
        // A disabled item gets no pane when highlighted; only its caption colour can show the
        // state.
        if (highlighted && item.enabled)
            skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, r, &AbsoluteClippingRect);
        if (LastFont)
            LastFont->draw(item.text.c_str(), r, skin->getColor(captionColor(item, highlighted)), true, true,
                           &AbsoluteClippingRect);
    }
    IGUIElement::draw();
}

} // namespace gui
} // namespace vuz
