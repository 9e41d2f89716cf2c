/*
 * Lays out, draws and operates a vertical menu whose items can own further menus of the same type.
 * Adding, removing or renaming items runs the layout, which stores an offset and a size in each
 * item; drawing and hit tests then read those. Mouse moves set Highlighted through highlight, and
 * a release makes sendClick act on it, so a move has to come before a click. Both ask the open
 * sub-menu first and work outwards. Which sub-menu is open is not stored but found from its
 * visibility.
 */
#include "gui/CGUIContextMenu.h"

#include "core/os.h"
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

// Pixels.
const s32 MIN_MENU_WIDTH = 100;
// A check-mark column on the left, the sub-menu arrow on the right.
const s32 CAPTION_EXTRA_WIDTH = 40;
const s32 CHECK_COLUMN_WIDTH = 20;
const s32 SEPARATOR_WIDTH = 100;
const s32 SEPARATOR_HEIGHT = 10;
const s32 TOP_MARGIN = 3;
// Added to each caption's height, so that one row's glyphs stand clear of
// the next row's (a font's height is its glyphs' height, with no gap).
const s32 ROW_SPACING = 3;
const s32 BOTTOM_MARGIN = 5;
// Matters for a menu without items, where the margins alone give 3 + 5 = 8.
const s32 MIN_MENU_HEIGHT = 10;
const s32 SUB_MENU_OVERLAP = 5;
const s32 ICON_STRIP_WIDTH = 15;

} // namespace

// With a menu font at hand the layout replaces the rectangle's size at once, giving 100 by 10 as
// there are no items yet; the upper left corner stays. LastFont starts null, so the first draw
// with a font lays the menu out again.
CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                                 const core::rect<s32>& rectangle, bool getFocus, bool allowFocus)
    : IGUIContextMenu(EGUI_ELEMENT_CONTEXT_MENU, environment, parent, id, rectangle), Highlighted(-1),
      Position(rectangle.UpperLeftCorner), ChangeTime(0), EventParent(nullptr), AllowFocus(allowFocus),
      LastFont(nullptr)
{
    // Not through the slot: a derived menu lays itself out in its own constructor.
    layoutVertically();
    if (getFocus && Environment)
        Environment->setFocus(this);
    setNotClipped(true);
}

CGUIContextMenu::~CGUIContextMenu()
{
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].subMenu)
            Items[i].subMenu->drop();
    if (LastFont)
        LastFont->drop();
}

u32 CGUIContextMenu::addItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked)
{
    const u32 index = appendItem(text, commandId, enabled, hasSubMenu, checked);
    recalculateSize();
    return index;
}

// A null text makes a separator, while an empty one makes an ordinary item. The caller must lay
// the menu out afterwards: until then the new item has size 0 and offset 0, and its sub-menu sits
// at the owner's corner.
u32 CGUIContextMenu::appendItem(const wchar_t* text, s32 commandId, bool enabled, bool hasSubMenu, bool checked)
{
    SItem item;
    item.text = text ? text : L"";
    item.isSeparator = text == nullptr;
    item.enabled = enabled;
    item.checked = checked;
    item.dim = core::dimension2d<s32>(0, 0);
    item.offset = 0;
    item.subMenu = nullptr;
    item.commandId = commandId;
    if (hasSubMenu) {
        // The item keeps the creation reference.
        item.subMenu = new CGUIContextMenu(Environment, this, commandId, core::rect<s32>(0, 0, 100, 100), false,
                                           false);
        item.subMenu->setVisible(false);
    }
    Items.push_back(item);
    Items.set_sorted(false);
    return Items.size() - 1;
}

u32 CGUIContextMenu::addSeparator()
{
    return addItem(nullptr, -1, true, false, false);
}

const wchar_t* CGUIContextMenu::getItemText(u32 index) const
{
    return index < Items.size() ? Items[index].text.c_str() : nullptr;
}

void CGUIContextMenu::setItemText(u32 index, const wchar_t* text)
{
    if (index >= Items.size())
        return;
    Items[index].text = text ? text : L"";
    recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(u32 index) const
{
    return index < Items.size() && Items[index].enabled;
}

void CGUIContextMenu::setItemEnabled(u32 index, bool enabled)
{
    if (index < Items.size())
        Items[index].enabled = enabled;
}

void CGUIContextMenu::setItemChecked(u32 index, bool checked)
{
    if (index < Items.size())
        Items[index].checked = checked;
}

bool CGUIContextMenu::isItemChecked(u32 index) const
{
    return index < Items.size() && Items[index].checked;
}

void CGUIContextMenu::removeItem(u32 index)
{
    if (index >= Items.size())
        return;
    // Has to come before erase, which discards the item's pointer and with it the chance to drop
    // its reference.
    releaseSubMenu(Items[index]);
    Items.erase(index);
    recalculateSize();
}

void CGUIContextMenu::removeAllItems()
{
    for (u32 i = 0; i < Items.size(); ++i)
        releaseSubMenu(Items[i]);
    Items.clear();
    recalculateSize();
}

void CGUIContextMenu::releaseSubMenu(SItem& item)
{
    // It stays a child until the menu goes; hidden, since no item can close it any more.
    if (!item.subMenu)
        return;
    item.subMenu->setVisible(false);
    item.subMenu->drop();
    item.subMenu = nullptr;
}

s32 CGUIContextMenu::getItemCommandId(u32 index) const
{
    return index < Items.size() ? Items[index].commandId : -1;
}

void CGUIContextMenu::setItemCommandId(u32 index, s32 id)
{
    if (index < Items.size())
        Items[index].commandId = id;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(u32 index) const
{
    return index < Items.size() ? Items[index].subMenu : nullptr;
}

void CGUIContextMenu::setSubMenu(u32 index, CGUIContextMenu* menu)
{
    // The menu itself or one of its owners would make the menus a cycle.
    if (index >= Items.size() || (menu && menu->contains(this)))
        return;
    // Grabbed before the old one goes, so attaching the same menu again keeps it.
    if (menu)
        menu->grab();
    releaseSubMenu(Items[index]);
    Items[index].subMenu = menu;
    if (menu) {
        menu->setVisible(false);
        // Pointer positions reach a sub-menu from its owner through highlight and sendClick, so it
        // needs no focus of its own. Focus it holds at this moment moves to the owner.
        menu->AllowFocus = false;
        if (Environment && Environment->getFocus() == menu)
            Environment->setFocus(this);
    }
    recalculateSize();
}

// Passed on to the sub-menus at every depth. sendClick turns to this receiver only when the menu
// has no Parent.
void CGUIContextMenu::setEventParent(IGUIElement* parent)
{
    EventParent = parent;
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].subMenu)
            Items[i].subMenu->setEventParent(parent);
}

s32 CGUIContextMenu::openItem() const
{
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].subMenu && Items[i].subMenu->isVisible())
            return static_cast<s32>(i);
    return -1;
}

bool CGUIContextMenu::hasOpenSubMenu() const
{
    return openItem() != -1;
}

void CGUIContextMenu::closeAllSubMenus()
{
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].subMenu)
            Items[i].subMenu->setVisible(false);
}

// Also runs for a menu already visible: while the pointer moves on the owner's item, highlight
// shows the sub-menu again each time, which clears its highlight and closes deeper menus. Hiding
// closes the whole branch, as closeAllSubMenus comes back here for each sub-menu.
void CGUIContextMenu::setVisible(bool visible)
{
    Highlighted = -1;
    ChangeTime = os::Timer::getTime();
    closeAllSubMenus();
    IGUIElement::setVisible(visible);
}

void CGUIContextMenu::recalculateSize()
{
    layoutVertically();
}

// Stacks the items from the top margin down and fits the menu around them. Two captions 12 high
// get heights of 15 and offsets of 3 and 18, and the menu becomes 3 + 30 + 5 = 38 high. A widest
// caption of 90 gives a width of 130. Without a font, sizes and offsets stay as they were.
void CGUIContextMenu::layoutVertically()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    if (!font)
        return;

    s32 width = MIN_MENU_WIDTH;
    s32 height = TOP_MARGIN;
    for (u32 i = 0; i < Items.size(); ++i) {
        SItem& item = Items[i];
        if (item.isSeparator) {
            item.dim = core::dimension2d<s32>(SEPARATOR_WIDTH, SEPARATOR_HEIGHT);
        } else {
            item.dim = font->getDimension(item.text.c_str());
            item.dim.Width += CAPTION_EXTRA_WIDTH;
            item.dim.Height += ROW_SPACING;
            if (item.dim.Width > width)
                width = item.dim.Width;
        }
        item.offset = height;
        height += item.dim.Height;
    }
    height += BOTTOM_MARGIN;
    if (height < MIN_MENU_HEIGHT)
        height = MIN_MENU_HEIGHT;

    // The corner is kept, so a sub-menu can lay itself out again without losing the place its
    // owner gave it.
    const core::position2d<s32> corner = RelativeRect.UpperLeftCorner;
    setRelativePosition(core::rect<s32>(corner.X, corner.Y, corner.X + width, corner.Y + height));

    // Placed last, as the final width is needed: in a menu 130 wide they start at x 125,
    // overlapping it by 5, with their top at their item's offset.
    for (u32 i = 0; i < Items.size(); ++i)
        if (Items[i].subMenu)
            placeSubMenu(Items[i].subMenu, width - SUB_MENU_OVERLAP, Items[i].offset);
}

void CGUIContextMenu::placeSubMenu(CGUIContextMenu* sub, s32 x, s32 y)
{
    const s32 w = sub->getAbsolutePosition().getWidth();
    const s32 h = sub->getAbsolutePosition().getHeight();
    sub->setRelativePosition(core::rect<s32>(x, y, x + w, y + h));
}

// Disabled is tested first, so such a caption stays gray even under the pointer.
EGUI_DEFAULT_COLOR CGUIContextMenu::captionColor(const SItem& item, bool highlighted)
{
    if (!item.enabled)
        return EGDC_GRAY_TEXT;
    return highlighted ? EGDC_HIGHLIGHT_TEXT : EGDC_BUTTON_TEXT;
}

// The row over the full menu width, used for hit tests so that the check column reacts as well.
// With the menu's top at 50, an offset of 18 and a height of 15 it runs from 68 to 83.
core::rect<s32> CGUIContextMenu::getHRect(const SItem& item, const core::rect<s32>& absolute) const
{
    core::rect<s32> r = absolute;
    r.UpperLeftCorner.Y += item.offset;
    r.LowerRightCorner.Y = r.UpperLeftCorner.Y + item.dim.Height;
    return r;
}

core::rect<s32> CGUIContextMenu::getRect(const SItem& item, const core::rect<s32>& absolute) const
{
    core::rect<s32> r = getHRect(item, absolute);
    r.UpperLeftCorner.X += CHECK_COLUMN_WIDTH;
    return r;
}

// Returns true when the pointer is on an item here or in an open menu below. The open sub-menu is
// asked first, because it overlaps the right edge of this menu and must win there; its owner item
// then stays highlighted.
bool CGUIContextMenu::highlight(const core::position2d<s32>& p, bool canOpenSubMenu)
{
    const s32 open = openItem();
    if (open != -1 && Items[open].subMenu->highlight(p, canOpenSubMenu)) {
        Highlighted = open;
        ChangeTime = os::Timer::getTime();
        return true;
    }

    for (u32 i = 0; i < Items.size(); ++i) {
        if (!getHRect(Items[i], AbsoluteRect).isPointInside(p))
            continue;
        Highlighted = static_cast<s32>(i);
        ChangeTime = os::Timer::getTime();
        // Closes the sub-menus of the other items. With canOpenSubMenu false, the hit item's own
        // is left as it is.
        for (u32 j = 0; j < Items.size(); ++j) {
            CGUIContextMenu* sub = Items[j].subMenu;
            if (!sub)
                continue;
            if (j != i)
                sub->setVisible(false);
            else if (canOpenSubMenu)
                sub->setVisible(true);
        }
        return true;
    }

    // Off the items, the highlight falls back to the owner of the open sub-menu, or to -1 when
    // none is open.
    Highlighted = open;
    return false;
}

// Returns 0 when the click hit no item, 1 when the selection event was sent, and 2 for a disabled
// item, a separator or the owner of a sub-menu. onMouse keeps the focus, and so the menu, for 2
// alone. After a 0 from the open sub-menu this menu tries the click itself.
u32 CGUIContextMenu::sendClick(const core::position2d<s32>& p)
{
    const s32 open = openItem();
    if (open != -1) {
        const u32 result = Items[open].subMenu->sendClick(p);
        if (result != 0)
            return result;
    }

    if (!isPointInside(p) || Highlighted < 0 || static_cast<u32>(Highlighted) >= Items.size())
        return 0;
    const SItem& item = Items[Highlighted];
    if (!item.enabled || item.isSeparator || item.subMenu)
        return 2;

    SEvent event = {};
    event.eventType = EET_GUI_EVENT;
    event.GUIEvent.caller = this;
    event.GUIEvent.element = nullptr;
    event.GUIEvent.kind = EGUI_EVENT_MENU_ITEM_SELECTED;
    // From a sub-menu the event climbs through its owner's onGUI, with the sub-menu still named as
    // caller. EventParent serves a menu already taken out of the tree.
    IGUIElement* receiver = Parent ? Parent : EventParent;
    if (receiver) {
        // A handler may take the menu out of the tree.
        grab();
        receiver->OnEvent(event);
        drop();
    }
    return 1;
}

bool CGUIContextMenu::passToParent(const SEvent& event)
{
    return Parent ? Parent->OnEvent(event) : false;
}

bool CGUIContextMenu::onGUI(const SEvent& event)
{
    const IGUIElement* gaining = event.GUIEvent.element;
    switch (event.GUIEvent.kind) {
    // The menu removes itself when focus goes to nothing or to an element outside it. Focus moving
    // to one of its own children leaves it open, and so does AllowFocus being false, as for
    // sub-menus.
    case EGUI_EVENT_FOCUS_LOST:
        if (event.GUIEvent.caller == this && !(gaining && contains(gaining)) && AllowFocus) {
            // The menu and its sub-menus keep a receiver for their events.
            setEventParent(Parent);
            remove();
            return false;
        }
        break;
    case EGUI_EVENT_FOCUSED:
        if (event.GUIEvent.caller == this && !AllowFocus)
            return true;
        break;
    default:
        break;
    }
    return passToParent(event);
}

bool CGUIContextMenu::onMouse(const SEvent& event)
{
    const core::position2d<s32> p(event.mouseX, event.mouseY);
    switch (event.mouseEvent) {
    case EMIE_LMOUSE_LEFT_UP: {
        // The click handler or the loss of focus may remove the menu, and this reference keeps it
        // valid until the drop below. Focus is tested after the click, so a handler that gave it
        // to something else is not overruled.
        grab();
        const u32 result = sendClick(p);
        if (result != 2 && Environment && Environment->hasFocus(this))
            Environment->removeFocus(this);
        drop();
        return true;
    }
    case EMIE_MOUSE_MOVED:
        if (Environment && Environment->hasFocus(this))
            highlight(p, true);
        return true;
    case EMIE_LMOUSE_PRESSED_DOWN:
        return true;
    default:
        return passToParent(event);
    }
}

bool CGUIContextMenu::OnEvent(const SEvent& event)
{
    if (!isEnabled())
        return passToParent(event);
    switch (event.eventType) {
    case EET_GUI_EVENT:
        return onGUI(event);
    case EET_MOUSE_INPUT_EVENT:
        return onMouse(event);
    default:
        return passToParent(event);
    }
}

// Holding a reference keeps the old font's address from being reused, so comparing the pointers is
// enough to notice a change. True tells draw to lay the menu out again, since caption sizes depend
// on the font.
bool CGUIContextMenu::refreshFont()
{
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
    if (font == LastFont)
        return false;
    if (font)
        font->grab();
    if (LastFont)
        LastFont->drop();
    LastFont = font;
    return true;
}

void CGUIContextMenu::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    if (!skin)
        return;
    if (refreshFont())
        recalculateSize();
    IGUISpriteBank* sprites = skin->getSpriteBank();

    skin->draw3DMenuPane(this, AbsoluteRect, nullptr);
    for (u32 i = 0; i < Items.size(); ++i)
        drawItem(Items[i], static_cast<s32>(i), LastFont, sprites);
    IGUIElement::draw();
}

void CGUIContextMenu::drawItem(const SItem& item, s32 index, IGUIFont* font, IGUISpriteBank* sprites)
{
    IGUISkin* skin = Environment->getSkin();
    const core::rect<s32>& a = AbsoluteRect;
    if (item.isSeparator) {
        // Two lines of one pixel, shadow above highlight: with an offset of 18 they lie 21 and 22
        // pixels below the menu's top.
        core::rect<s32> line(a.UpperLeftCorner.X + 5, a.UpperLeftCorner.Y + item.offset + 3,
                             a.LowerRightCorner.X - 5, a.UpperLeftCorner.Y + item.offset + 4);
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), line, nullptr);
        line += core::position2d<s32>(0, 1);
        skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGHLIGHT), line, nullptr);
        return;
    }

    const core::rect<s32> r = getRect(item, a);
    const bool highlighted = index == Highlighted;
    if (highlighted && item.enabled)
        skin->draw2DRectangle(this, skin->getColor(EGDC_HIGHLIGHT),
                              core::rect<s32>(a.UpperLeftCorner.X + 5, r.UpperLeftCorner.Y,
                                              a.LowerRightCorner.X - 5, r.LowerRightCorner.Y),
                              nullptr);
    const video::SColor color = skin->getColor(captionColor(item, highlighted));
    if (font)
        font->draw(item.text.c_str(), r, color, false, true, nullptr);
    if (!sprites)
        return;

    // For the highlighted item the icon's animation runs from the last highlight change; the
    // others get 0 twice, so no time passes for them.
    const u32 start = highlighted ? ChangeTime : 0;
    const u32 now = highlighted ? os::Timer::getTime() : 0;
    const s32 y = (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2;
    // In a menu 140 wide at x 0 the arrow is placed at (280 - 15) / 2 = 132 and the check mark at
    // (40 - 15) / 2 = 12, left of the caption, which starts at 20.
    if (item.subMenu)
        sprites->draw2DSprite(skin->getIcon(EGDI_CURSOR_RIGHT),
                              core::position2d<s32>((2 * r.LowerRightCorner.X - ICON_STRIP_WIDTH) / 2, y), nullptr,
                              color, start, now, highlighted, true);
    if (item.checked)
        sprites->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED),
                              core::position2d<s32>((2 * r.UpperLeftCorner.X - ICON_STRIP_WIDTH) / 2, y), nullptr,
                              color, start, now, highlighted, true);
}

void CGUIContextMenu::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addPosition2d("Position", Position, false);
    if (Parent && (Parent->getType() == EGUI_ELEMENT_CONTEXT_MENU || Parent->getType() == EGUI_ELEMENT_MENU)) {
        const CGUIContextMenu* owner = static_cast<const CGUIContextMenu*>(Parent);
        // The link is saved from the sub-menu's side, as the index of the owner's item. If no item
        // holds this menu the search ends at the item count, which is not a valid index.
        u32 i = 0;
        while (i < owner->Items.size() && owner->Items[i].subMenu != this)
            ++i;
        out->addInt("ParentItem", static_cast<s32>(i), false);
    }
    out->addInt("ItemCount", static_cast<s32>(Items.size()), false);
    for (u32 i = 0; i < Items.size(); ++i) {
        const SItem& item = Items[i];
        out->addBool(numberedName("IsSeparator", i).c_str(), item.isSeparator, false);
        if (item.isSeparator)
            continue;
        out->addString(numberedName("Text", i).c_str(), item.text.c_str(), false);
        out->addInt(numberedName("CommandID", i).c_str(), item.commandId, false);
        out->addBool(numberedName("Enabled", i).c_str(), item.enabled, false);
        out->addBool(numberedName("Checked", i).c_str(), item.checked, false);
    }
}

void CGUIContextMenu::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    Position = in->getAttributeAsPosition2d("Position");
    // Attaches this menu to its owner again, so the owner's items have to be loaded first;
    // otherwise the index is out of range and setSubMenu ignores it. A negative index becomes a
    // huge unsigned one and is refused too.
    if (Parent && (Parent->getType() == EGUI_ELEMENT_CONTEXT_MENU || Parent->getType() == EGUI_ELEMENT_MENU))
        static_cast<CGUIContextMenu*>(Parent)->setSubMenu(static_cast<u32>(in->getAttributeAsInt("ParentItem")),
                                                          this);
    removeAllItems();
    // Items only while their attributes exist: a count alone never makes the loop run.
    // The menu is laid out once they are all in, not once for each.
    const s32 count = in->getAttributeAsInt("ItemCount");
    for (s32 i = 0; i < count; ++i) {
        const u32 index = static_cast<u32>(i);
        const std::string separator = numberedName("IsSeparator", index);
        const std::string text = numberedName("Text", index);
        // With a count of 5 but attributes for items 0 to 2 only, three items are added.
        if (!in->existsAttribute(separator.c_str()) && !in->existsAttribute(text.c_str()))
            break;
        // Both calls pass false for hasSubMenu, because a saved sub-menu attaches itself through
        // its own ParentItem.
        if (in->getAttributeAsBool(separator.c_str()))
            appendItem(nullptr, -1, true, false, false);
        else
            appendItem(in->getAttributeAsStringW(text.c_str()).c_str(),
                       in->getAttributeAsInt(numberedName("CommandID", index).c_str()),
                       in->getAttributeAsBool(numberedName("Enabled", index).c_str()), false,
                       in->getAttributeAsBool(numberedName("Checked", index).c_str()));
    }
    recalculateSize();
}

} // namespace gui
} // namespace vuz
