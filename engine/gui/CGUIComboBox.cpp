/*
 * Builds a drop-down selector out of child elements: a button, a text field with the chosen item,
 * and a list box that exists only while the list is open. Items holds the strings, and each
 * opening fills a new list from them. Keys, wheel and list events go through setSelected, which
 * keeps Selected and the shown text in step; the parent is told separately afterwards. A null
 * ListBox means closed.
 */
#include "gui/CGUIComboBox.h"

#include "core/Keycodes.h"
#include "gui/CGUIListBox.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IAttributes.h"

#include <string>

namespace vuz {
namespace gui {

namespace {

// The drop-down button's width in pixels without a skin.
const s32 DEFAULT_BUTTON_WIDTH = 15;
// Pixels between the frame and the button and text inside it.
const s32 FRAME_INSET = 2;

// Saving and loading both take their attribute names from here, so the two agree: index 3 gives
// Item3Text.
core::stringc itemLabel(s32 index)
{
    core::stringc label = "Item";
    label += std::to_string(index).c_str();
    label += "Text";
    return label;
}

// An alignment read from a file; an unknown name keeps the current one.
EGUI_ALIGNMENT readAlignment(io::IAttributes* in, const c8* name, EGUI_ALIGNMENT current)
{
    const s32 read = in->getAttributeAsEnumeration(name, GUIAlignmentNames);
    return read < 0 ? current : static_cast<EGUI_ALIGNMENT>(read);
}

} // namespace

// With a width of 100 and the default button width of 15, the button spans x 83 to 98 and the text
// 2 to 83, so they meet without overlapping. The text is made second because its right edge is
// worked out from the finished button.
CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, s32 id,
                           const core::rect<s32>& rectangle)
    : IGUIComboBox(environment, parent, id, rectangle), ListButton(nullptr), SelectedText(nullptr),
      ListBox(nullptr), Selected(-1), HasFocus(false), LastFocus(nullptr), HAlign(EGUI_ALIGN_UPPER_LEFT),
      VAlign(EGUI_ALIGN_CENTER)
{
    IGUISkin* skin = Environment->getSkin();
    const s32 buttonWidth = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : DEFAULT_BUTTON_WIDTH;
    const s32 w = rectangle.getWidth();
    const s32 h = rectangle.getHeight();

    ListButton = Environment->addButton(
        core::rect<s32>(w - FRAME_INSET - buttonWidth, FRAME_INSET, w - FRAME_INSET, h - FRAME_INSET), this, -1, L"");
    if (skin && skin->getSpriteBank()) {
        ListButton->setSpriteBank(skin->getSpriteBank());
        const s32 arrow = static_cast<s32>(skin->getIcon(EGDI_CURSOR_DOWN));
        const video::SColor color = skin->getColor(EGDC_WINDOW_SYMBOL);
        ListButton->setSprite(EGBS_BUTTON_UP, arrow, color, false);
        ListButton->setSprite(EGBS_BUTTON_DOWN, arrow, color, false);
    }
    ListButton->setAlignment(EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT,
                             EGUI_ALIGN_LOWER_RIGHT);
    ListButton->setSubElement(true);
    ListButton->setTabStop(false);

    SelectedText = Environment->addStaticText(
        L"",
        core::rect<s32>(FRAME_INSET, FRAME_INSET, w - FRAME_INSET - ListButton->getAbsolutePosition().getWidth(),
                        h - FRAME_INSET),
        false, false, this, -1, false);
    SelectedText->setAlignment(EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_LOWER_RIGHT, EGUI_ALIGN_UPPER_LEFT,
                               EGUI_ALIGN_LOWER_RIGHT);
    SelectedText->setSubElement(true);
    SelectedText->setTextAlignment(EGUI_ALIGN_UPPER_LEFT, EGUI_ALIGN_CENTER);
    SelectedText->enableOverrideColor(true);

    setNotClipped(true);
    setTabStop(true);
    setTabOrder(-1);
}

const wchar_t* CGUIComboBox::getItem(u32 index) const
{
    return index < Items.size() ? Items[index].c_str() : nullptr;
}

// Without a selection the cast turns -1 into 4294967295, which lies beyond the items, so getItem
// answers null.
const wchar_t* CGUIComboBox::getText() const { return getItem(static_cast<u32>(Selected)); }

// A null text is stored as an empty string. While nothing is selected, adding selects item 0,
// which is the new item only if there were none before. No event is sent for it.
u32 CGUIComboBox::addItem(const wchar_t* text)
{
    Items.push_back(core::stringw(text ? text : L""));
    if (Selected == -1)
        setSelected(0);
    return Items.size() - 1;
}

// Removing an item before the selected one lowers Selected so that it still means the same item:
// with 3 selected, removing 1 leaves 2, and the shown text stays right. Removing the selected item
// clears selection and text. The parent gets no event in either case.
void CGUIComboBox::removeItem(u32 index)
{
    if (index >= Items.size())
        return;
    if (static_cast<s32>(index) == Selected)
        setSelected(-1);
    else if (static_cast<s32>(index) < Selected)
        --Selected;
    Items.erase(index);
}

void CGUIComboBox::clear()
{
    Items.clear();
    setSelected(-1);
}

// Accepts -1 to clear the selection or an index within the items, and ignores other values,
// leaving selection and text as they were. It sends no event; the input handlers do that
// themselves.
void CGUIComboBox::setSelected(s32 index)
{
    if (index < -1 || index >= static_cast<s32>(Items.size()))
        return;
    Selected = index;
    SelectedText->setText(index == -1 ? L"" : Items[static_cast<u32>(index)].c_str());
}

void CGUIComboBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical)
{
    HAlign = horizontal;
    VAlign = vertical;
    SelectedText->setTextAlignment(horizontal, vertical);
}

void CGUIComboBox::sendSelectionChangedEvent() { sendToParent(EGUI_EVENT_COMBO_BOX_CHANGED); }

void CGUIComboBox::openCloseMenu()
{
    if (!ListBox) {
        openList();
        return;
    }
    // Focus moves while ListBox is still set. The focus-lost case in onGUI then sees this box as
    // the gaining element and does not close a second time.
    Environment->setFocus(this);
    // The list may be in the middle of its own event; it holds itself until that returns.
    IGUIListBox* closing = ListBox;
    // Cleared before the removal, so that code reached from remove() already finds the list
    // closed.
    ListBox = nullptr;
    closing->remove();
}

void CGUIComboBox::openList()
{
    if (Parent)
        Parent->bringToFront(this);

    // With a font 12 pixels high a row takes 16, so 7 items open a list of 5 rows, 80 pixels high.
    // An empty box still gets one row, and without a font a row counts as 1 pixel.
    const u32 rows = Items.empty() ? 1 : (Items.size() < MAX_LIST_ROWS ? Items.size() : MAX_LIST_ROWS);
    IGUISkin* skin = Environment->getSkin();
    IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
    const s32 rowHeight = font ? font->getDimension(L"A").Height + 4 : 1;
    const s32 top = AbsoluteRect.getHeight();
    CGUIListBox* list = new CGUIListBox(
        Environment, this, -1,
        core::rect<s32>(0, top, AbsoluteRect.getWidth(), top + static_cast<s32>(rows) * rowHeight), false, true,
        true);
    list->setSubElement(true);
    list->drop();
    ListBox = list;

    for (u32 i = 0; i < Items.size(); ++i)
        ListBox->addItem(Items[i].c_str());
    ListBox->setSelected(Selected);
    Environment->setFocus(ListBox);
}

// Makes stepping stop at the ends. Up from item 0 passes through -1 and is brought back to 0,
// which equals old, so no event goes out. With no items setSelected(0) is refused and the
// selection stays -1. The caller must read old before it steps.
void CGUIComboBox::clampSelection(s32 old)
{
    if (Selected < 0)
        setSelected(0);
    if (Selected >= static_cast<s32>(Items.size()))
        setSelected(static_cast<s32>(Items.size()) - 1);
    if (Selected != old)
        sendSelectionChangedEvent();
}

bool CGUIComboBox::OnEvent(const SEvent& event)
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

bool CGUIComboBox::onKey(const SEvent& event)
{
    if (ListBox && event.pressedDown && event.keyCode == KEY_ESCAPE) {
        openCloseMenu();
        return true;
    }
    // The list toggles on release, so a held key that repeats its press does not open and close it
    // over and over.
    if (event.keyCode == KEY_SPACE || event.keyCode == KEY_RETURN) {
        if (!event.pressedDown)
            openCloseMenu();
        ListButton->setPressed(ListBox == nullptr);
        return true;
    }
    if (!event.pressedDown)
        return IGUIElement::OnEvent(event);

    const s32 old = Selected;
    bool handled = true;
    switch (event.keyCode) {
    case KEY_PRIOR:
    case KEY_HOME:
        setSelected(0);
        break;
    case KEY_NEXT:
    case KEY_END:
        setSelected(static_cast<s32>(Items.size()) - 1);
        break;
    case KEY_UP:
        setSelected(Selected - 1);
        break;
    case KEY_DOWN:
        setSelected(Selected + 1);
        break;
    default:
        handled = false;
        break;
    }
    clampSelection(old);
    return handled ? true : IGUIElement::OnEvent(event);
}

bool CGUIComboBox::onGUI(const SEvent& event)
{
    const SEvent::SGUIEvent& gui = event.GUIEvent;
    switch (gui.kind) {
    // Closes the list when focus leaves it for something outside this box, its button and the
    // list. Focus going to the button must not close it here, since the button's click would then
    // open it again.
    case EGUI_EVENT_FOCUS_LOST:
        if (ListBox && (Environment->hasFocus(ListBox) || ListBox->contains(gui.caller))
            && gui.element != this && gui.element != ListButton && !ListBox->contains(gui.element))
            openCloseMenu();
        return IGUIElement::OnEvent(event);
    case EGUI_EVENT_BUTTON_CLICKED:
        if (gui.caller != ListButton)
            return IGUIElement::OnEvent(event);
        openCloseMenu();
        return true;
    case EGUI_EVENT_LIST_BOX_CHANGED:
    case EGUI_EVENT_LIST_BOX_SELECTED_AGAIN:
        if (ListBox && gui.caller == ListBox) {
            // Read before openCloseMenu clears ListBox. The event goes last, so its receiver finds
            // the new selection and a closed list; picking the same item again sends it too.
            setSelected(ListBox->getSelected());
            if (Selected < 0 || Selected >= static_cast<s32>(Items.size()))
                setSelected(-1);
            openCloseMenu();
            sendSelectionChangedEvent();
        }
        return true;
    default:
        return IGUIElement::OnEvent(event);
    }
}

bool CGUIComboBox::onMouse(const SEvent& event)
{
    const core::position2d<s32> p(event.mouseX, event.mouseY);
    switch (event.mouseEvent) {
    case EMIE_LMOUSE_PRESSED_DOWN:
        if (ListBox && ListBox->isPointInside(p))
            ListBox->OnEvent(event);
        return true;
    // An open list gets a release over its rectangle first. A release it does not take, or one
    // elsewhere, opens or closes the list.
    case EMIE_LMOUSE_LEFT_UP:
        if (ListBox && ListBox->getAbsolutePosition().isPointInside(p) && ListBox->OnEvent(event))
            return true;
        openCloseMenu();
        return true;
    // A negative wheel value moves down the items. The event still goes on to the base class after
    // the selection has changed.
    case EMIE_MOUSE_WHEEL: {
        const s32 old = Selected;
        setSelected(event.wheel < 0 ? Selected + 1 : Selected - 1);
        clampSelection(old);
        return IGUIElement::OnEvent(event);
    }
    default:
        return IGUIElement::OnEvent(event);
    }
}

void CGUIComboBox::draw()
{
    if (!IsVisible)
        return;
    IGUISkin* skin = Environment->getSkin();
    IGUIElement* focus = Environment->getFocus();
    // Colours are looked up only when focus has moved. LastFocus is just compared, not followed,
    // so it needs no reference. As contains covers the children, the text stays highlighted while
    // the open list has focus.
    if (focus != LastFocus) {
        HasFocus = contains(focus);
        LastFocus = focus;
        if (skin) {
            SelectedText->setBackgroundColor(skin->getColor(EGDC_HIGHLIGHT));
            SelectedText->setOverrideColor(skin->getColor(HasFocus ? EGDC_HIGHLIGHT_TEXT : EGDC_BUTTON_TEXT));
        }
        SelectedText->setDrawBackground(HasFocus);
    }
    if (skin)
        skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGHLIGHT), true, true, AbsoluteRect,
                               &AbsoluteClippingRect);
    IGUIElement::draw();
}

void CGUIComboBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    IGUIElement::serializeAttributes(out, options);
    out->addEnum("HTextAlign", HAlign, GUIAlignmentNames, false);
    out->addEnum("VTextAlign", VAlign, GUIAlignmentNames, false);
    out->addInt("Selected", Selected, false);
    out->addInt("ItemCount", static_cast<s32>(Items.size()), false);
    for (u32 i = 0; i < Items.size(); ++i)
        out->addString(itemLabel(static_cast<s32>(i)).c_str(), Items[i].c_str(), false);
}

void CGUIComboBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    IGUIElement::deserializeAttributes(in, options);
    setTextAlignment(readAlignment(in, "HTextAlign", HAlign), readAlignment(in, "VTextAlign", VAlign));
    clear();
    // A count larger than the items present is not trusted: reading stops at the first missing one.
    const s32 count = in->getAttributeAsInt("ItemCount");
    for (s32 i = 0; i < count; ++i) {
        const core::stringc label = itemLabel(i);
        if (!in->existsAttribute(label.c_str()))
            break;
        addItem(in->getAttributeAsStringW(label.c_str()).c_str());
    }
    // Has to follow the items, since setSelected checks against them. addItem has already selected
    // item 0, so a saved index outside the items leaves that one selected.
    setSelected(in->getAttributeAsInt("Selected"));
}

} // namespace gui
} // namespace vuz
