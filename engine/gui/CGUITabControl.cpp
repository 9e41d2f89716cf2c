/*
 * Keeps a list of pages with a row of caption buttons above or below them, and shows the active
 * page. One addTab creates a page, the other registers an existing one under its own number; Tabs
 * holds a reference to each page and may have null entries between them, which the loops skip. A
 * mouse release goes from OnEvent through selectTab to setActiveTab, which switches the pages and
 * tells the parent. The row starts at FirstVisibleTab, and recalculateScrollBar shows the scroll
 * buttons when the captions do not fit or the row is scrolled.
 */
#include "gui/CGUITabControl.h"

#include "core/vuzMath.h"
#include "gui/CGUITab.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "io/IAttributes.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace gui {

namespace {

// Row height and scroll-button size without a skin, in pixels.
const s32 PLAIN_TAB_HEIGHT = 32;
const s32 PLAIN_SCROLL_BUTTON_SIZE = 16;
// Added to each caption's width to make its button, in pixels.
const s32 DEFAULT_EXTRA_WIDTH = 20;
// The buttons start this far right of the control's left edge, and the row
// this far below its top (above its bottom), in pixels.
const s32 ROW_INSET = 2;
// How far the active button reaches past its neighbours on each side, in pixels.
const s32 ACTIVE_GROWTH = 2;
// Where the edge line of a bottom row without an active button ends (it is clipped).
const s32 BOTTOM_LINE_END = 1000;
// Bounds on the tab height and extra width, so that no sum with them overflows.
const s32 MAX_TAB_SIZE = 0x10000;
// A page registering further than this past the count is appended instead
// of padding the list with empty entries.
const s32 MAX_NUMBER_GAP = 256;
// The scroll buttons' creation rectangle, in pixels, before they are placed.
const s32 INITIAL_BUTTON_SIZE = 10;

s32 clampSize(s32 size)
{
    if (size < 0)
        return 0;
    return size > MAX_TAB_SIZE ? MAX_TAB_SIZE : size;
}

} // namespace

CGUITabControl::CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<s32>& rectangle,
                               bool fillBackground, bool border, s32 id)
    : IGUITabControl(environment, parent, id, rectangle), ActiveTab(-1), Border(border),
      FillBackground(fillBackground), ScrollButtonsShown(false), TabHeight(PLAIN_TAB_HEIGHT),
      VerticalAlignment(EGUI_ALIGN_UPPER_LEFT), LeftScrollButton(nullptr), RightScrollButton(nullptr),
      ReservedWidth(0), FirstVisibleTab(0), ExtraWidth(DEFAULT_EXTRA_WIDTH)
{
    // The inner clamp keeps adding ROW_INSET from overflowing, and the outer one holds the sum
    // within MAX_TAB_SIZE.
    if (IGUISkin* s = skin())
        TabHeight = clampSize(clampSize(s->getSize(EGDS_BUTTON_HEIGHT)) + ROW_INSET);
    LeftScrollButton = addScrollButton(EGDI_CURSOR_LEFT);
    RightScrollButton = addScrollButton(EGDI_CURSOR_RIGHT);
    // Runs after the buttons are made, because it places them and works out ReservedWidth.
    setTabVerticalAlignment(EGUI_ALIGN_UPPER_LEFT);
}

CGUITabControl::~CGUITabControl()
{
    // Each page in the list holds one reference, from its creation or from grab; the entries
    // addTab pads with are null.
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i])
            Tabs[i]->drop();
    if (LeftScrollButton)
        LeftScrollButton->drop();
    if (RightScrollButton)
        RightScrollButton->drop();
}

IGUIButton* CGUITabControl::addScrollButton(EGUI_DEFAULT_ICON icon)
{
    if (!Environment)
        return nullptr;
    IGUIButton* button = Environment->addButton(
        core::rect<s32>(0, 0, INITIAL_BUTTON_SIZE, INITIAL_BUTTON_SIZE), this, -1, nullptr, nullptr);
    if (IGUISkin* s = skin()) {
        const s32 sprite = static_cast<s32>(s->getIcon(icon));
        const video::SColor color = s->getColor(EGDC_WINDOW_SYMBOL);
        button->setSpriteBank(s->getSpriteBank());
        button->setSprite(EGBS_BUTTON_UP, sprite, color, false);
        button->setSprite(EGBS_BUTTON_DOWN, sprite, color, false);
    }
    button->setVisible(false);
    button->setSubElement(true);
    button->setTabStop(false);
    button->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT,
                         EGUI_ALIGN_UPPER_LEFT);
    button->setOverrideFont(Environment->getBuiltInFont());
    // The control's own reference, dropped in the destructor, so the stored pointer stays valid
    // whatever happens to the child list.
    button->grab();
    return button;
}

IGUISkin* CGUITabControl::skin() const
{
    return Environment ? Environment->getSkin() : nullptr;
}

IGUIFont* CGUITabControl::font() const
{
    IGUISkin* s = skin();
    return s ? s->getFont(EGDF_DEFAULT) : nullptr;
}

s32 CGUITabControl::buttonWidth(IGUIFont* font, const CGUITab* tab) const
{
    return font->getDimension(tab->getText()).Width + ExtraWidth;
}

IGUITab* CGUITabControl::addTab(const wchar_t* caption, s32 id)
{
    if (!skin())
        return nullptr;
    const s32 w = AbsoluteRect.getWidth();
    const s32 h = AbsoluteRect.getHeight();
    // In a control of 200 by 100 with a TabHeight of 32, the page covers (1, 32) to (199, 99) when
    // the row is at the top and (1, 1) to (199, 68) when it is at the bottom.
    const core::rect<s32> area =
        rowAtTop() ? core::rect<s32>(1, TabHeight, w - 1, h - 1) : core::rect<s32>(1, 1, w - 1, h - TabHeight);
    CGUITab* tab = new CGUITab(getTabCount(), Environment, this, area, id);
    tab->setText(caption);
    tab->setAlignment(EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT);
    tab->setVisible(false);
    // The list keeps the creation reference.
    Tabs.push_back(tab);
    // The first page is shown directly, without the event that setActiveTab sends on a change.
    if (ActiveTab == -1) {
        ActiveTab = 0;
        tab->setVisible(true);
    }
    recalculateScrollBar();
    return tab;
}

void CGUITabControl::addTab(CGUITab* tab)
{
    if (!tab)
        return;
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i] == tab)
            return;
    tab->grab();

    // Numbers come from files: one far past the count, or negative, is placed at the end.
    const s32 count = getTabCount();
    // The negative test comes first, so the subtraction cannot overflow. With 3 entries, number
    // 259 is still padded for, while 260 is replaced by 3.
    if (tab->getNumber() < 0 || tab->getNumber() - count > MAX_NUMBER_GAP)
        tab->setNumber(count);
    // With 2 entries and number 5, four null entries are added and the page takes the last of
    // them; pages that register later can fill the others.
    while (tab->getNumber() >= getTabCount())
        Tabs.push_back(nullptr);

    const u32 index = static_cast<u32>(tab->getNumber());
    // A page already at this index moves to the end: registering a new page as 0 in a list of A
    // and B gives new, B, A, and A gets number 2.
    if (CGUITab* displaced = Tabs[index]) {
        Tabs.push_back(displaced);
        displaced->setNumber(getTabCount() - 1);
    }
    Tabs[index] = tab;

    if (ActiveTab == -1)
        ActiveTab = tab->getNumber();
    // The index stays the same, so no event is sent; the call is made to show this page and hide
    // the others, a displaced one included.
    if (tab->getNumber() == ActiveTab)
        setActiveTab(ActiveTab);
}

IGUITab* CGUITabControl::getTab(s32 index) const
{
    if (index < 0 || index >= getTabCount())
        return nullptr;
    return Tabs[static_cast<u32>(index)];
}

bool CGUITabControl::setActiveTab(s32 index)
{
    // The cast turns a negative index into a huge one, so a single test covers both ends.
    if (static_cast<u32>(index) >= Tabs.size())
        return false;
    const bool changed = index != ActiveTab;
    ActiveTab = index;
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i])
            Tabs[i]->setVisible(static_cast<s32>(i) == ActiveTab);
    // Sent after the pages have switched, so a receiver that asks sees the new state.
    if (changed)
        sendToParent(EGUI_EVENT_TAB_CHANGED);
    return true;
}

bool CGUITabControl::setActiveTab(IGUIElement* tab)
{
    // Testing the entry first keeps a null argument from matching a padded entry.
    for (u32 i = 0; i < Tabs.size(); ++i)
        if (Tabs[i] && Tabs[i] == tab)
            return setActiveTab(static_cast<s32>(i));
    return false;
}

void CGUITabControl::setTabHeight(s32 height)
{
    TabHeight = clampSize(height);
    // Holds until setTabVerticalAlignment works the width out again from the button size.
    ReservedWidth = TabHeight * 2;
    recalculateScrollBar();
}

void CGUITabControl::setTabExtraWidth(s32 extraWidth)
{
    ExtraWidth = clampSize(extraWidth);
    recalculateScrollBar();
}

void CGUITabControl::setTabVerticalAlignment(EGUI_ALIGNMENT alignment)
{
    VerticalAlignment = alignment;
    IGUISkin* s = skin();
    s32 size = PLAIN_SCROLL_BUTTON_SIZE;
    if (s)
        size = core::min_(clampSize(s->getSize(EGDS_WINDOW_BUTTON_WIDTH)), TabHeight);
    // Room for two buttons, the pixel between them and a margin: size 16 gives 40, of which the
    // buttons use 33. In a control 200 wide x is then 159, and the buttons span 159 to 175 and 176
    // to 192.
    ReservedWidth = static_cast<s32>(size * 2.5f);

    const s32 x = RelativeRect.getWidth() - ReservedWidth - 1;
    s32 y = 0;
    EGUI_ALIGNMENT vertical = EGUI_ALIGN_LOWER_RIGHT;
    if (rowAtTop()) {
        // Centres the buttons in the row: a TabHeight of 32 and a size of 16 give 8.
        y = TabHeight / 2 - size / 2;
        vertical = EGUI_ALIGN_UPPER_LEFT;
    } else {
        y = RelativeRect.getHeight() - TabHeight / 2 - size / 2;
    }
    if (LeftScrollButton) {
        LeftScrollButton->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, vertical, vertical);
        LeftScrollButton->setRelativePosition(core::rect<s32>(x, y, x + size, y + size));
    }
    if (RightScrollButton) {
        RightScrollButton->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, vertical, vertical);
        RightScrollButton->setRelativePosition(core::rect<s32>(x + size + 1, y, x + 2 * size + 1, y + size));
    }
    recalculateScrollBar();
}

// Tells whether the captions from start on run past the right edge, which is moved in by
// ReservedWidth when the scroll buttons take up room. Without a font or pages the answer is false.
bool CGUITabControl::needScrollControl(s32 start, bool withScrollButtons)
{
    const s32 count = getTabCount();
    if (start >= count)
        --start;
    IGUIFont* f = font();
    if (!f || count == 0)
        return false;
    if (start < 0)
        start = 0;
    if (start >= count)
        return false;

    const s64 right = AbsoluteRect.LowerRightCorner.X - (withScrollButtons ? ReservedWidth : 0);
    // Summed in 64 bits, as many wide captions could overflow s32. In a control from 0 to 100,
    // buttons of 40 end at 42, 82 and 122, so the third one makes the answer true.
    s64 x = AbsoluteRect.UpperLeftCorner.X + ROW_INSET;
    for (s32 i = start; i < count; ++i) {
        const CGUITab* tab = Tabs[static_cast<u32>(i)];
        if (!tab)
            continue;
        x += buttonWidth(f, tab);
        if (x > right)
            return true;
    }
    return false;
}

void CGUITabControl::recalculateScrollBar()
{
    // Measured from the first page and without the buttons' own room, so they do not appear while
    // the whole row fits. Once the row is scrolled they stay even if it would fit, since they are
    // the way back to the first page.
    ScrollButtonsShown = needScrollControl(0, false) || FirstVisibleTab > 0;
    if (LeftScrollButton)
        LeftScrollButton->setVisible(ScrollButtonsShown);
    if (RightScrollButton)
        RightScrollButton->setVisible(ScrollButtonsShown);
    // Pages added after the buttons could otherwise lie over them.
    bringToFront(LeftScrollButton);
    bringToFront(RightScrollButton);
}

void CGUITabControl::scrollLeft()
{
    if (FirstVisibleTab > 0)
        --FirstVisibleTab;
    recalculateScrollBar();
}

void CGUITabControl::scrollRight()
{
    // Stops once the captions from the first visible one on fit beside the scroll buttons, and
    // never goes past the last page.
    if (FirstVisibleTab < getTabCount() - 1 && needScrollControl(FirstVisibleTab, true))
        ++FirstVisibleTab;
    recalculateScrollBar();
}

// Walks the row as draw does, with the same start, widths, skipped null entries and stop at the
// right edge, so that a click finds the button seen there. A change to one walk has to be made in
// the other.
bool CGUITabControl::selectTab(core::position2d<s32> p)
{
    core::rect<s32> row = AbsoluteRect;
    if (rowAtTop()) {
        row.UpperLeftCorner.Y += ROW_INSET;
        row.LowerRightCorner.Y = row.UpperLeftCorner.Y + TabHeight;
    } else {
        row.UpperLeftCorner.Y = row.LowerRightCorner.Y - TabHeight;
    }
    if (!row.isPointInside(p))
        return false;
    IGUIFont* f = font();
    if (!f)
        return false;

    const s32 right = AbsoluteRect.LowerRightCorner.X;
    s64 x = AbsoluteRect.UpperLeftCorner.X + ROW_INSET;
    for (s32 i = FirstVisibleTab; i < getTabCount(); ++i) {
        const CGUITab* tab = Tabs[static_cast<u32>(i)];
        if (!tab)
            continue;
        if (ScrollButtonsShown && x > right)
            return false;
        const s64 end = x + buttonWidth(f, tab);
        // Both ends count, so the pixel two buttons share goes to the left one: with buttons from
        // 2 to 42 and 42 to 82, a click at 42 picks the first.
        if (p.X >= x && p.X <= end) {
            setActiveTab(i);
            return true;
        }
        x = end;
    }
    return false;
}

bool CGUITabControl::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);
    if (event.eventType == EET_GUI_EVENT && event.GUIEvent.kind == EGUI_EVENT_BUTTON_CLICKED) {
        if (LeftScrollButton && event.GUIEvent.caller == LeftScrollButton) {
            scrollLeft();
            return true;
        }
        if (RightScrollButton && event.GUIEvent.caller == RightScrollButton) {
            scrollRight();
            return true;
        }
    } else if (event.eventType == EET_MOUSE_INPUT_EVENT) {
        // Only the release selects; the press is taken so it goes nowhere else.
        if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN)
            return true;
        if (event.mouseEvent == EMIE_LMOUSE_LEFT_UP
            && selectTab(core::position2d<s32>(event.mouseX, event.mouseY)))
            return true;
    }
    return IGUIElement::OnEvent(event);
}

void CGUITabControl::updateAbsolutePosition()
{
    IGUIElement::updateAbsolutePosition();
    // needScrollControl measures with AbsoluteRect, so this has to follow the base class's update.
    recalculateScrollBar();
}

void CGUITabControl::removeChild(IGUIElement* child)
{
    bool removed = false;
    // The index moves on only when nothing was erased, since erase shifts the next entry into the
    // free place.
    for (u32 i = 0; i < Tabs.size();) {
        if (Tabs[i] && Tabs[i] == child) {
            CGUITab* tab = Tabs[i];
            Tabs.erase(i);
            tab->drop();
            removed = true;
        } else {
            ++i;
        }
    }
    // A page's number has to equal its index, as it is saved and later used to place the page
    // again. Removing the second of three pages gives the third number 1.
    if (removed)
        for (u32 i = 0; i < Tabs.size(); ++i)
            if (Tabs[i])
                Tabs[i]->setNumber(static_cast<s32>(i));
    IGUIElement::removeChild(child);
    recalculateScrollBar();
}

// Draws a rectangle one pixel high. draw calls it only after finding a skin, so Environment is not
// null here.
void CGUITabControl::drawEdgeLine(s32 left, s32 right, s32 y, video::SColor color)
{
    if (video::IVideoDriver* driver = Environment->getVideoDriver())
        driver->draw2DRectangle(color, core::rect<s32>(left, y, right, y + 1), &AbsoluteClippingRect);
}

void CGUITabControl::draw()
{
    IGUISkin* s = skin();
    if (!IsVisible || !s)
        return;
    const core::rect<s32>* clip = &AbsoluteClippingRect;
    video::IVideoDriver* driver = Environment->getVideoDriver();
    if (Tabs.empty() && driver)
        driver->draw2DRectangle(s->getColor(EGDC_3D_HIGHLIGHT), AbsoluteRect, clip);
    IGUIFont* f = s->getFont(EGDF_DEFAULT);
    if (!f)
        return;

    const s32 left = AbsoluteRect.UpperLeftCorner.X;
    const s32 right = AbsoluteRect.LowerRightCorner.X;
    core::rect<s32> frame = AbsoluteRect;
    // With a control from y 0 to 100 and a TabHeight of 32, the row runs from 2 to 34 at the top
    // or from 67 to 98 at the bottom. The 2 pixels left at the outer edge are what the active
    // button grows into.
    if (rowAtTop()) {
        frame.UpperLeftCorner.Y += ROW_INSET;
        frame.LowerRightCorner.Y = frame.UpperLeftCorner.Y + TabHeight;
    } else {
        frame.UpperLeftCorner.Y = frame.LowerRightCorner.Y - TabHeight - 1;
        frame.LowerRightCorner.Y -= ROW_INSET;
    }

    // The active button is drawn last, over its neighbours.
    const CGUITab* active = nullptr;
    s32 activeLeft = 0;
    s32 activeRight = 0;
    s32 x = left + ROW_INSET;
    for (s32 i = FirstVisibleTab; i < getTabCount(); ++i) {
        const CGUITab* tab = Tabs[static_cast<u32>(i)];
        if (!tab)
            continue;
        // Added in 64 bits, so an end too large for s32 stops the loop before it is cast back.
        const s64 end = static_cast<s64>(x) + buttonWidth(f, tab);
        if ((ScrollButtonsShown && x > right) || end > 0x7FFFFFFF)
            break;
        frame.UpperLeftCorner.X = x;
        frame.LowerRightCorner.X = static_cast<s32>(end);
        if (i == ActiveTab) {
            active = tab;
            activeLeft = frame.UpperLeftCorner.X;
            activeRight = frame.LowerRightCorner.X;
        } else {
            s->draw3DTabButton(this, false, frame, clip, VerticalAlignment);
            f->draw(tab->getText(), frame, tab->getTextColor(), true, true, clip);
        }
        x = frame.LowerRightCorner.X;
    }

    if (active && activeLeft != 0 && activeRight != 0) {
        frame.UpperLeftCorner.X = activeLeft - ACTIVE_GROWTH;
        frame.LowerRightCorner.X = activeRight + ACTIVE_GROWTH;
        // Only the edge away from the page moves; the one facing it stays, and the edge lines
        // below take their height from it.
        if (rowAtTop())
            frame.UpperLeftCorner.Y -= ACTIVE_GROWTH;
        else
            frame.LowerRightCorner.Y += ACTIVE_GROWTH;
        s->draw3DTabButton(this, true, frame, clip, VerticalAlignment);
        f->draw(active->getText(), frame, active->getTextColor(), true, true, clip);
        if (rowAtTop()) {
            const video::SColor color = s->getColor(EGDC_3D_HIGHLIGHT);
            // Two pieces leave a gap along the active button, so that it looks joined to its page.
            drawEdgeLine(left, activeLeft - 1, frame.LowerRightCorner.Y - 1, color);
            drawEdgeLine(activeRight, right, frame.LowerRightCorner.Y - 1, color);
        } else {
            const video::SColor color = s->getColor(EGDC_3D_DARK_SHADOW);
            drawEdgeLine(left, activeLeft - 1, frame.UpperLeftCorner.Y - 1, color);
            drawEdgeLine(activeRight, right, frame.UpperLeftCorner.Y - 1, color);
        }
    } else if (rowAtTop()) {
        // Without an active button in the row, for example when it is scrolled off to the left,
        // the line runs unbroken.
        drawEdgeLine(left, right, frame.LowerRightCorner.Y - 1, s->getColor(EGDC_3D_HIGHLIGHT));
    } else {
        drawEdgeLine(left, BOTTOM_LINE_END, frame.UpperLeftCorner.Y - 1, s->getColor(EGDC_3D_DARK_SHADOW));
    }

    s->draw3DTabBody(this, Border, FillBackground, AbsoluteRect, clip, TabHeight, VerticalAlignment);
    // The children come last, so the page and the scroll buttons are drawn over the body.
    IGUIElement::draw();
}

void CGUITabControl::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    // The attribute names have to match the ones deserializeAttributes reads.
    out->addInt("ActiveTab", ActiveTab, false);
    out->addBool("Border", Border, false);
    out->addBool("FillBackground", FillBackground, false);
    out->addInt("TabHeight", TabHeight, false);
    out->addEnum("TabVerticalAlignment", VerticalAlignment, GUIAlignmentNames, false);
}

void CGUITabControl::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    Border = in->getAttributeAsBool("Border");
    FillBackground = in->getAttributeAsBool("FillBackground");
    // The pages come after this control in a file and register themselves.
    ActiveTab = -1;
    // Comes before setTabVerticalAlignment, which limits the button size by TabHeight and sets
    // ReservedWidth anew.
    setTabHeight(in->getAttributeAsInt("TabHeight"));
    IGUIElement::deserializeAttributes(in, options);
    // An index without an entry is refused and leaves ActiveTab at -1. The first page to register
    // then becomes active, until a page saved visible takes over.
    setActiveTab(in->getAttributeAsInt("ActiveTab"));
    // A missing or unknown name reads -1, which puts the row at the bottom.
    setTabVerticalAlignment(
        static_cast<EGUI_ALIGNMENT>(in->getAttributeAsEnumeration("TabVerticalAlignment", GUIAlignmentNames)));
}

} // namespace gui
} // namespace vuz
