/*
 * Keeps rows of text with optional icons and colours, draws those in view and turns mouse and
 * keyboard input into a selection the parent hears about. Row height comes from the skin's default
 * font and sets the scroll bar's range, so it is worked out again when rows are added or removed,
 * when the list moves and on each draw. Mouse input goes through selectNew, navigation keys
 * through keySelect and typed text through typeAhead, and each of them scrolls a new selection
 * into view. Selected is an index into Items, or -1 for none.
 */
#include "gui/CGUIListBox.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIScrollBar.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "gui/NumberedName.h"
#include "io/IAttributes.h"

#include <string>

namespace vuz {
namespace gui {

namespace {

// Pixels the wheel scrolls per notch.
const s32 WHEEL_STEP = 10;
// Pixels between the row's edge and its icon column, and between that and the text.
const s32 ROW_TEXT_GAP = 3;

// This table and the two label tables are indexed by EGUI_LISTBOX_COLOR, so their order is tied to
// the enum's.
const EGUI_DEFAULT_COLOR DEFAULT_COLORS[EGUI_LBC_COUNT] = {EGDC_BUTTON_TEXT, EGDC_HIGHLIGHT_TEXT, EGDC_ICON,
                                                           EGDC_ICON_HIGHLIGHT};
// Attribute names in saved files, joined with the row's number. Reading and writing share them, so
// a renamed label is no longer found in files saved before.
const c8* const USE_LABELS[EGUI_LBC_COUNT] = {"UseColText", "UseColTextHl", "UseColIcon", "UseColIconHl"};
const c8* const COLOR_LABELS[EGUI_LBC_COUNT] = {"ColText", "ColTextHl", "ColIcon", "ColIconHl"};

// Guards the arrays indexed by kind; EGUI_LBC_COUNT is their size and not a kind.
bool validKind(EGUI_LISTBOX_COLOR kind) { return kind >= 0 && kind < EGUI_LBC_COUNT; }

// Folds A to Z alone; other letters, accented ones included, have to match exactly.
wchar_t foldAscii(wchar_t c) { return c >= L'A' && c <= L'Z' ? static_cast<wchar_t>(c - L'A' + L'a') : c; }

// Holds the element for a scope: an event handler may take it out of the tree.
class HeldFor
{
public:
    // The object must not be null. The drop at the end of the scope may delete it, so nothing may
    // touch it after that.
    explicit HeldFor(IReferenceCounted* object) : Object(object) { Object->grab(); }
    ~HeldFor() { Object->drop(); }
    HeldFor(const HeldFor&) = delete;
    HeldFor& operator=(const HeldFor&) = delete;

private:
    IReferenceCounted* Object;
};

} // namespace

CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id, core::rect<s32> rectangle,
                         bool clip, bool drawBack, bool moveOverSelect)
    : IGUIListBox(environment, parent, id, rectangle), Selected(-1), ItemHeight(0), TotalItemHeight(0),
      ItemsIconWidth(0), Font(nullptr), IconBank(nullptr), ScrollBar(nullptr), Selecting(false),
      DrawBack(drawBack), MoveOverSelect(moveOverSelect), SelectTime(0), AutoScroll(true), LastKeyTime(0),
      HighlightWhenNotFocused(true)
{
    IGUISkin* skin = Environment->getSkin();
    const s32 s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;
    const s32 w = RelativeRect.getWidth();
    const s32 h = RelativeRect.getHeight();
    // The bar takes the right edge: a list 200 wide with a bar size of 16 puts it from x 184 to
    // 200. It has to exist before updateAbsolutePosition below, which reaches
    // recalculateItemHeight and uses it without a null check.
    ScrollBar = new CGUIScrollBar(false, Environment, this, 0, core::rect<s32>(w - s, 0, w, h), !clip);
    ScrollBar->setSubElement(true);
    ScrollBar->setTabStop(false);
    // Both sides follow the list's right edge, while the top and bottom follow their own, so the
    // bar grows with the list's height.
    ScrollBar->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT);
    ScrollBar->setVisible(false);
    ScrollBar->setPos(0);

    setNotClipped(!clip);
    setTabStop(true);
    setTabOrder(-1);
    updateAbsolutePosition();
}

CGUIListBox::~CGUIListBox()
{
    // The reference from its creation is held until here, because the methods use the bar through
    // this pointer.
    if (ScrollBar)
        ScrollBar->drop();
    if (Font)
        Font->drop();
    if (IconBank)
        IconBank->drop();
}

void CGUIListBox::updateAbsolutePosition()
{
    // Comes first because the scroll range is worked out from AbsoluteRect, which this call
    // updates.
    IGUIElement::updateAbsolutePosition();
    recalculateItemHeight();
}

const wchar_t* CGUIListBox::getListItem(u32 index) const
{
    // The pointer leads into the item's own text, so it holds only until that text or the list
    // changes.
    return index < Items.size() ? Items[index].text.c_str() : nullptr;
}

s32 CGUIListBox::getIcon(u32 index) const { return index < Items.size() ? Items[index].icon : -1; }

u32 CGUIListBox::addItem(const wchar_t* text) { return addItem(text, -1); }

u32 CGUIListBox::addItem(const wchar_t* text, s32 icon)
{
    ListItem item;
    item.text = text ? text : L"";
    item.icon = icon;
    Items.push_back(item);
    // Rows keep the order they were added in, so the array is marked as not sorted.
    Items.set_sorted(false);
    recalculateItemHeight();
    recalculateItemWidth(icon);
    return Items.size() - 1;
}

s32 CGUIListBox::insertItem(u32 index, const wchar_t* text, s32 icon)
{
    // Past the end the item is appended rather than written beyond the list.
    if (index > Items.size())
        index = Items.size();
    ListItem item;
    item.text = text ? text : L"";
    item.icon = icon;
    Items.insert(item, index);
    Items.set_sorted(false);
    recalculateItemHeight();
    recalculateItemWidth(icon);
    return static_cast<s32>(index);
}

void CGUIListBox::setItem(u32 index, const wchar_t* text, s32 icon)
{
    if (index >= Items.size())
        return;
    Items[index].text = text ? text : L"";
    Items[index].icon = icon;
    recalculateItemHeight();
    recalculateItemWidth(icon);
}

void CGUIListBox::removeItem(u32 index)
{
    if (index >= Items.size())
        return;
    // Removing the selected row clears the selection. Removing one above it lowers the index so
    // that the same row stays selected: with 5 selected, removing 2 leaves 4.
    if (static_cast<s32>(index) == Selected) {
        Selected = -1;
    } else if (Selected >= 0 && static_cast<s32>(index) < Selected) {
        --Selected;
        SelectTime = os::Timer::getTime();
    }
    Items.erase(index);
    recalculateItemHeight();
}

void CGUIListBox::clear()
{
    Items.clear();
    // Adding rows can only widen the icon column, so this is where it becomes narrow again.
    ItemsIconWidth = 0;
    Selected = -1;
    ScrollBar->setPos(0);
    recalculateItemHeight();
}

void CGUIListBox::swapItems(u32 index1, u32 index2)
{
    if (index1 >= Items.size() || index2 >= Items.size())
        return;
    // Whole items are exchanged, so icon and colours move with the text. The selection stays at
    // its index and does not follow the row.
    const ListItem kept = Items[index1];
    Items[index1] = Items[index2];
    Items[index2] = kept;
}

void CGUIListBox::setSelected(s32 index)
{
    // The cast turns a negative index into a very large one, so one comparison rejects both -1 and
    // an index past the end. The parent gets no event for a selection set this way.
    Selected = static_cast<u32>(index) < Items.size() ? index : -1;
    SelectTime = os::Timer::getTime();
    recalculateScrollPos();
}

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank)
{
    // Leaving here keeps the drop below from freeing a bank that is about to be grabbed again.
    if (bank == IconBank)
        return;
    if (IconBank)
        IconBank->drop();
    IconBank = bank;
    if (IconBank)
        IconBank->grab();
}

void CGUIListBox::setItemOverrideColor(u32 index, const video::SColor& color)
{
    for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        setItemOverrideColor(index, static_cast<EGUI_LISTBOX_COLOR>(kind), color);
}

void CGUIListBox::setItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind, const video::SColor& color)
{
    if (index >= Items.size() || !validKind(kind))
        return;
    // The flag marks the override, not the colour, so a colour of value 0 can be one too.
    Items[index].overrideColors[kind].use = true;
    Items[index].overrideColors[kind].color = color;
}

void CGUIListBox::clearItemOverrideColor(u32 index)
{
    for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind)
        clearItemOverrideColor(index, static_cast<EGUI_LISTBOX_COLOR>(kind));
}

void CGUIListBox::clearItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind)
{
    if (index >= Items.size() || !validKind(kind))
        return;
    // The colour stays stored and getItemOverrideColor still returns it; it is just no longer used
    // for drawing.
    Items[index].overrideColors[kind].use = false;
}

bool CGUIListBox::hasItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) const
{
    return index < Items.size() && validKind(kind) && Items[index].overrideColors[kind].use;
}

video::SColor CGUIListBox::getItemOverrideColor(u32 index, EGUI_LISTBOX_COLOR kind) const
{
    if (index >= Items.size() || !validKind(kind))
        return video::SColor(0);
    return Items[index].overrideColors[kind].color;
}

video::SColor CGUIListBox::getItemDefaultColor(EGUI_LISTBOX_COLOR kind) const
{
    IGUISkin* skin = Environment->getSkin();
    if (!skin || !validKind(kind))
        return video::SColor(0);
    return skin->getColor(DEFAULT_COLORS[kind]);
}

video::SColor CGUIListBox::itemColor(const ListItem& item, EGUI_LISTBOX_COLOR kind) const
{
    // The kind is not checked before it indexes the item, so callers must pass a valid one.
    return item.overrideColors[kind].use ? item.overrideColors[kind].color : getItemDefaultColor(kind);
}

bool CGUIListBox::getSerializationLabels(EGUI_LISTBOX_COLOR kind, core::stringc& useLabel,
                                         core::stringc& colorLabel) const
{
    if (!validKind(kind))
        return false;
    useLabel = USE_LABELS[kind];
    colorLabel = COLOR_LABELS[kind];
    return true;
}

void CGUIListBox::recalculateItemHeight()
{
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    // Comparing with the font used last means the row height is measured once per font. A font 12
    // high gives rows of 12 + 4 = 16.
    if (font != Font) {
        if (Font)
            Font->drop();
        Font = font;
        // Without a font this stays 0, so the total height is 0 too and the bar is hidden.
        ItemHeight = 0;
        if (Font) {
            ItemHeight = Font->getDimension(L"A").Height + 4;
            Font->grab();
        }
    }
    TotalItemHeight = ItemHeight * static_cast<s32>(Items.size());
    // At the largest position the last row ends at the bottom edge: 20 rows of 16 in a list 200
    // high give 320 - 200 = 120. When the rows fit, the value is zero or negative and the bar is
    // hidden.
    ScrollBar->setMax(TotalItemHeight - AbsoluteRect.getHeight());
    ScrollBar->setVisible(TotalItemHeight > AbsoluteRect.getHeight());
}

void CGUIListBox::recalculateItemWidth(s32 icon)
{
    // An icon counts if the bank has a sprite, a first frame and a rectangle for it; otherwise the
    // column keeps its width.
    if (!IconBank || icon < 0)
        return;
    core::array<SGUISprite>& sprites = IconBank->getSprites();
    if (static_cast<u32>(icon) >= sprites.size() || sprites[icon].Frames.empty())
        return;
    const u32 rect = sprites[icon].Frames[0].RectIndex;
    core::array<core::rect<s32>>& positions = IconBank->getPositions();
    if (rect >= positions.size())
        return;
    const s32 width = positions[rect].getWidth();
    // One width, that of the widest icon so far, serves the whole list, so the texts line up.
    if (width > ItemsIconWidth)
        ItemsIconWidth = width;
}

void CGUIListBox::recalculateScrollPos()
{
    if (!AutoScroll)
        return;
    const s32 height = AbsoluteRect.getHeight();
    const s32 pos = ScrollBar->getPos();
    // The top of the selected row as seen in the view. With nothing selected, the end of the list
    // is the target instead.
    const s32 y = (Selected < 0 ? TotalItemHeight : Selected * ItemHeight) - pos;
    // Scrolls no further than needed. With rows of 16 in a list 100 high at position 0, row 8
    // starts at 128, beyond 84, so the position becomes 128 - 100 + 16 = 44 and the row ends at
    // the bottom edge.
    if (y < 0)
        ScrollBar->setPos(pos + y);
    else if (y > height - ItemHeight)
        ScrollBar->setPos(pos + y - height + ItemHeight);
}

void CGUIListBox::selectNew(s32 y, bool onlyHover)
{
    // The parent may remove the list while it handles the event.
    HeldFor held(this);
    const u32 now = os::Timer::getTime();
    const s32 old = Selected;
    // Turns a screen position into a row. With the list's top at 100, a scroll position of 32 and
    // rows of 16, y = 141 gives (141 - 100 - 1 + 32) / 16 = 4. Without a row height the selection
    // stays.
    if (ItemHeight != 0)
        Selected = (y - AbsoluteRect.UpperLeftCorner.Y - 1 + ScrollBar->getPos()) / ItemHeight;
    // A point below the last row picks the last row, and an empty list has no selection.
    if (Items.empty())
        Selected = -1;
    else if (Selected < 0)
        Selected = 0;
    else if (static_cast<u32>(Selected) >= Items.size())
        Selected = static_cast<s32>(Items.size()) - 1;
    recalculateScrollPos();

    if (Parent && !onlyHover) {
        // The same row within REPEAT_MS of SelectTime counts as chosen again. SelectTime has to be
        // renewed after this test, or a click on the selected row would count as a repeat however
        // long ago it was selected.
        const bool again = Selected == old && now < SelectTime + REPEAT_MS;
        sendToParent(again ? EGUI_EVENT_LIST_BOX_SELECTED_AGAIN : EGUI_EVENT_LIST_BOX_CHANGED);
    }
    SelectTime = now;
}

void CGUIListBox::sendKeyChange(s32 old)
{
    // Silent when the selection did not move, while the mouse button is held, and in a list that
    // selects by hovering.
    if (Selected != old && Parent && !Selecting && !MoveOverSelect)
        sendToParent(EGUI_EVENT_LIST_BOX_CHANGED);
}

void CGUIListBox::keySelect(s32 index, s32 old)
{
    // Stops at the ends instead of wrapping: with 10 rows, Down at row 9 stays there, and a page
    // of 6 up from row 3 gives -3, so row 0.
    if (Items.empty())
        index = -1;
    else if (index >= static_cast<s32>(Items.size()))
        index = static_cast<s32>(Items.size()) - 1;
    else if (index < 0)
        index = 0;
    Selected = index;
    recalculateScrollPos();
    // Sent last, so the parent finds the index and the scroll position settled.
    sendKeyChange(old);
}

bool CGUIListBox::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return IGUIElement::OnEvent(event);
    // The parent may remove the list while it handles one of its events.
    HeldFor held(this);

    switch (event.eventType) {
    case EET_KEY_INPUT_EVENT:
        if (event.pressedDown)
            return onKeyDown(event);
        // Confirming happens on release; the press has already gone through onKeyDown. The event
        // is sent whatever the selection is, so a receiver has to expect -1.
        if (event.keyCode == KEY_SPACE || event.keyCode == KEY_RETURN) {
            sendToParent(EGUI_EVENT_LIST_BOX_SELECTED_AGAIN);
            return true;
        }
        return IGUIElement::OnEvent(event);
    case EET_GUI_EVENT:
        // Losing focus ends a drag, since the button's release may then go elsewhere. The bar's
        // own changes stop here, as draw reads its position afresh.
        if (event.GUIEvent.kind == EGUI_EVENT_FOCUS_LOST && event.GUIEvent.caller == this)
            Selecting = false;
        else if (event.GUIEvent.kind == EGUI_EVENT_SCROLL_BAR_CHANGED && event.GUIEvent.caller == ScrollBar)
            return true;
        return IGUIElement::OnEvent(event);
    case EET_MOUSE_INPUT_EVENT: {
        const core::position2d<s32> p(event.mouseX, event.mouseY);
        switch (event.mouseEvent) {
        case EMIE_LMOUSE_PRESSED_DOWN:
            // Pressing only starts the selecting; the parent hears of it when the button is
            // released inside the list.
            Selecting = true;
            return true;
        case EMIE_LMOUSE_LEFT_UP:
            Selecting = false;
            if (isPointInside(p))
                selectNew(event.mouseY, false);
            return true;
        case EMIE_MOUSE_MOVED:
            // The selection follows the pointer while the button is held, or at any time with
            // MoveOverSelect, without an event to the parent.
            if ((Selecting || MoveOverSelect) && isPointInside(p)) {
                selectNew(event.mouseY, true);
                return true;
            }
            return IGUIElement::OnEvent(event);
        case EMIE_MOUSE_WHEEL:
            // A positive turn moves toward the top: one notch takes the position from 50 to 40.
            ScrollBar->setPos(ScrollBar->getPos() + static_cast<s32>(event.wheel) * -WHEEL_STEP);
            return true;
        default:
            return IGUIElement::OnEvent(event);
        }
    }
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUIListBox::onKeyDown(const SEvent& event)
{
    const s32 old = Selected;
    const s32 count = static_cast<s32>(Items.size());
    switch (event.keyCode) {
    case KEY_PRIOR:
    case KEY_NEXT: {
        // Without a font rows have no height, so there is no page to move by.
        if (ItemHeight == 0)
            return true;
        // A page is the number of whole rows that fit: 100 / 16 = 6.
        const s32 page = AbsoluteRect.getHeight() / ItemHeight;
        keySelect(event.keyCode == KEY_PRIOR ? old - page : old + page, old);
        return true;
    }
    case KEY_END:
        keySelect(count - 1, old);
        return true;
    case KEY_HOME:
        keySelect(0, old);
        return true;
    // With nothing selected, Up asks for -2 and Down for 0; both end at row 0 if there is one.
    case KEY_UP:
        keySelect(old - 1, old);
        return true;
    case KEY_DOWN:
        keySelect(old + 1, old);
        return true;
    default:
        break;
    }
    // Reached by keys that do not move the selection, so a navigation key never adds to the typed
    // text.
    if (event.character)
        return typeAhead(event.character);
    return IGUIElement::OnEvent(event);
}

bool CGUIListBox::matchesTyped(const ListItem& item) const
{
    // The row matches when its text begins with the typed characters, so a shorter text is ruled
    // out before the comparison.
    const u32 k = KeyBuffer.size();
    if (item.text.size() < k)
        return false;
    for (u32 i = 0; i < k; ++i)
        if (foldAscii(item.text[i]) != foldAscii(KeyBuffer[i]))
            return false;
    return true;
}

bool CGUIListBox::typeAhead(wchar_t character)
{
    const u32 now = os::Timer::getTime();
    // A pause of REPEAT_MS or more starts a new word, and the unsigned difference stays right when
    // the timer wraps. Within the pause b and then o look for "bo", but the first letter pressed
    // twice is not added, so b, b steps to the next row with b.
    if (now - LastKeyTime >= REPEAT_MS) {
        KeyBuffer = L"";
        KeyBuffer += character;
    } else if (!(KeyBuffer.size() == 1 && KeyBuffer[0] == character)) {
        KeyBuffer += character;
    }
    LastKeyTime = now;

    // While a longer word still fits the selected row, the selection stays: typing "bo" with
    // "Boat" selected moves nothing.
    if (Selected >= 0 && KeyBuffer.size() > 1 && matchesTyped(Items[Selected]))
        return true;

    const s32 count = static_cast<s32>(Items.size());
    s32 found = -1;
    // Searches below the selection first, then from the top down to the selected row itself: from
    // row 3 of 6 the order is 4, 5, 0, 1, 2, 3. With nothing selected this first loop covers the
    // whole list.
    for (s32 i = Selected + 1; i < count && found < 0; ++i)
        if (matchesTyped(Items[i]))
            found = i;
    for (s32 i = 0; found < 0 && Selected >= 0 && i <= Selected; ++i)
        if (matchesTyped(Items[i]))
            found = i;
    if (found < 0)
        return true;

    const s32 old = Selected;
    // Set before the event so that the parent reads the new row. The handler may change the items,
    // so setSelected then checks the index again before scrolling to it.
    Selected = found;
    sendKeyChange(old);
    setSelected(found);
    return true;
}

void CGUIListBox::draw()
{
    if (!IsVisible)
        return;
    // Picks up a changed skin font before anything is laid out.
    recalculateItemHeight();
    IGUISkin* skin = Environment->getSkin();
    // Pane, colours and bar size all come from the skin.
    if (!skin) {
        IGUIElement::draw();
        return;
    }
    const s32 barSize = skin->getSize(EGDS_SCROLLBAR_SIZE);
    const bool barShown = ScrollBar->isVisible();

    // Rows may paint inside the pane's border and left of the bar when it shows, and only where
    // the list's own clipping rectangle allows.
    core::rect<s32> clip = AbsoluteRect;
    clip.UpperLeftCorner.X += 1;
    clip.UpperLeftCorner.Y += 1;
    if (barShown)
        clip.LowerRightCorner.X = AbsoluteRect.LowerRightCorner.X - barSize;
    clip.LowerRightCorner.Y -= 1;
    clip.clipAgainst(AbsoluteClippingRect);

    skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGHLIGHT), true, DrawBack, AbsoluteRect, &clip);

    const s32 pos = ScrollBar->getPos();
    // Row 0 starts pos pixels above the list's top. The rectangle moves down by ItemHeight for
    // skipped rows too, or the later ones would be drawn too high.
    core::rect<s32> row(AbsoluteRect.UpperLeftCorner.X + 1, AbsoluteRect.UpperLeftCorner.Y - pos,
                        AbsoluteRect.LowerRightCorner.X - (barShown ? barSize : 0),
                        AbsoluteRect.UpperLeftCorner.Y + ItemHeight - pos);
    // The bar counts as part of the list here, since using it may take the focus from the list and
    // would otherwise remove the highlight.
    const bool hl = HighlightWhenNotFocused || Environment->hasFocus(this) || Environment->hasFocus(ScrollBar);
    const u32 now = os::Timer::getTime();

    for (u32 i = 0; i < Items.size(); ++i) {
        // Rows wholly above or below the list are not drawn; one that is partly in view is drawn
        // and cut by the clip.
        if (row.LowerRightCorner.Y >= AbsoluteRect.UpperLeftCorner.Y
            && row.UpperLeftCorner.Y <= AbsoluteRect.LowerRightCorner.Y) {
            const ListItem& item = Items[i];
            const bool selected = static_cast<s32>(i) == Selected;
            const bool lit = selected && hl;
            if (lit)
                skin->draw2DRectangle(this, skin->getColor(EGDC_HIGHLIGHT), row, &clip);
            if (Font) {
                core::rect<s32> text = row;
                text.UpperLeftCorner.X += ROW_TEXT_GAP;
                if (IconBank && item.icon >= 0) {
                    // The icon's centre lies in the middle of the shared column, so narrow icons
                    // are centred under wide ones.
                    const core::position2d<s32> centre(
                        text.UpperLeftCorner.X + ItemsIconWidth / 2,
                        text.UpperLeftCorner.Y + (text.LowerRightCorner.Y - text.UpperLeftCorner.Y) / 2);
                    // A highlighted icon is timed from SelectTime, so its animation begins with
                    // the selection. Icons of unselected rows get time 0 and stand still.
                    if (lit)
                        IconBank->draw2DSprite(static_cast<u32>(item.icon), centre, &clip,
                                               itemColor(item, EGUI_LBC_ICON_HIGHLIGHT), SelectTime, now, false,
                                               true);
                    else
                        IconBank->draw2DSprite(static_cast<u32>(item.icon), centre, &clip,
                                               itemColor(item, EGUI_LBC_ICON), 0, selected ? now : 0, false, true);
                }
                // The column is left free in rows without an icon too: with a width of 16 the text
                // starts 3 + 16 + 3 = 22 pixels in.
                text.UpperLeftCorner.X += ItemsIconWidth + ROW_TEXT_GAP;
                Font->draw(item.text.c_str(), text, itemColor(item, lit ? EGUI_LBC_TEXT_HIGHLIGHT : EGUI_LBC_TEXT),
                           false, true, &clip);
            }
        }
        row.UpperLeftCorner.Y += ItemHeight;
        row.LowerRightCorner.Y += ItemHeight;
    }

    // Children are drawn last, so the scroll bar lies over the pane.
    IGUIElement::draw();
}

void CGUIListBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addBool("DrawBack", DrawBack, false);
    out->addBool("MoveOverSelect", MoveOverSelect, false);
    out->addBool("AutoScroll", AutoScroll, false);
    out->addInt("ItemCount", static_cast<s32>(Items.size()), false);
    // A row is saved as its text and its override colours. Its icon number is not written, and
    // rows read back get -1.
    for (u32 i = 0; i < Items.size(); ++i) {
        out->addString(numberedName("text", i).c_str(), Items[i].text.c_str(), false);
        for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind) {
            const ListItem::OverrideColor& entry = Items[i].overrideColors[kind];
            out->addBool(numberedName(USE_LABELS[kind], i).c_str(), entry.use, false);
            if (entry.use)
                out->addColor(numberedName(COLOR_LABELS[kind], i).c_str(), entry.color, false);
        }
    }
}

void CGUIListBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // Emptied first, so that loading replaces the rows instead of adding to them; the selection
    // goes with them.
    clear();
    DrawBack = in->getAttributeAsBool("DrawBack");
    MoveOverSelect = in->getAttributeAsBool("MoveOverSelect");
    AutoScroll = in->getAttributeAsBool("AutoScroll");
    IGUIElement::deserializeAttributes(in, options);

    // A count larger than the items present is not trusted: reading stops at the first missing one.
    const s32 count = in->getAttributeAsInt("ItemCount");
    for (s32 i = 0; i < count; ++i) {
        const std::string textLabel = numberedName("text", static_cast<u32>(i));
        if (!in->existsAttribute(textLabel.c_str()))
            break;
        const u32 index = addItem(in->getAttributeAsStringW(textLabel.c_str()).c_str(), -1);
        for (s32 kind = 0; kind < EGUI_LBC_COUNT; ++kind) {
            // This reference into Items is good only while no row is added, so it is taken after
            // addItem and dropped before the next one.
            ListItem::OverrideColor& entry = Items[index].overrideColors[kind];
            entry.use = in->getAttributeAsBool(numberedName(USE_LABELS[kind], static_cast<u32>(i)).c_str());
            // The colour is read under the same condition it was written, as a row without an
            // override has no such attribute.
            if (entry.use)
                entry.color = in->getAttributeAsColor(numberedName(COLOR_LABELS[kind], static_cast<u32>(i)).c_str());
        }
    }
}

} // namespace gui
} // namespace vuz
