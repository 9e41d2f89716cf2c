/*
 * Runs the GUI as its root element: it owns the fonts, sprite banks, skin and element factories,
 * makes the standard elements, and routes input to the tree. User events enter through
 * postEventFromUser: a mouse event first updates the hovered element, and a press may move the
 * focus. The event then goes to the focused element, or to the hovered one when nothing has the
 * focus. drawAll is the frame step: it fits the root to the screen, draws the tree and then
 * decides about the tool tip. Elements are reference counted, and a pointer kept here across calls
 * holds its own reference, except when it points at the root itself. Saving and loading walk the
 * same tree recursively, one XML element for each GUI element.
 */
#include "gui/CGUIEnvironment.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/BuiltInFont.h"
#include "gui/CGUIButton.h"
#include "gui/CGUICheckBox.h"
#include "gui/CGUIColorSelectDialog.h"
#include "gui/CGUIComboBox.h"
#include "gui/CGUIContextMenu.h"
#include "gui/CDefaultGUIElementFactory.h"
#include "gui/CGUIEditBox.h"
#include "gui/CGUIFileOpenDialog.h"
#include "gui/CGUIFont.h"
#include "gui/CGUIImage.h"
#include "gui/CGUIInOutFader.h"
#include "gui/CGUIListBox.h"
#include "gui/CGUIMenu.h"
#include "gui/CGUIMeshViewer.h"
#include "gui/CGUIMessageBox.h"
#include "gui/CGUIModalScreen.h"
#include "gui/CGUIScrollBar.h"
#include "gui/CGUISkin.h"
#include "gui/CGUISpinBox.h"
#include "gui/CGUISpriteBank.h"
#include "gui/CGUIStaticText.h"
#include "gui/CGUITab.h"
#include "gui/CGUITabControl.h"
#include "gui/CGUITable.h"
#include "gui/CGUIToolBar.h"
#include "gui/CGUIWindow.h"
#include "gui/IGUIFont.h"
#include "io/IFileSystem.h"
#include "io/IAttributes.h"
#include "io/IReadFile.h"
#include "io/IWriteFile.h"
#include "io/IXMLWriter.h"
#include "io/XMLDocumentFile.h"
#include "video/ITexture.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace vuz {
namespace gui {

namespace {

// Added to the tool-tip clock when the hovered element changes soon after the last change.
const u32 TOOL_TIP_STEP_MS = 500;
// How long the pointer rests on an element before its tip shows.
const u32 TOOL_TIP_DELAY_MS = 1000;

// The names of GUI files.
const wchar_t* const GUI_ENV_TAG = L"vuz_gui";
// The writer and the reader share these names, so changing one makes files saved earlier
// unreadable.
const wchar_t* const GUI_ELEMENT_TAG = L"element";
const wchar_t* const GUI_ELEMENT_TYPE_ATTR = L"type";
const wchar_t* const GUI_ATTRIBUTES_TAG = L"attributes";
// Elements of a GUI file nested deeper are skipped: reading recurses once per level.
const u32 MAX_GUI_FILE_DEPTH = 256;

// A node without a name matches nothing, which keeps null out of wcscmp. The comparison is case
// sensitive.
bool isNodeNamed(const io::IXMLReader* reader, const wchar_t* name)
{
    const wchar_t* nodeName = reader->getNodeName();
    return nodeName && std::wcscmp(nodeName, name) == 0;
}

// Both tags open a level in readGUIElement, so both must also be recognised when they close one.
bool isGUINode(const io::IXMLReader* reader)
{
    return isNodeNamed(reader, GUI_ELEMENT_TAG) || isNodeNamed(reader, GUI_ENV_TAG);
}

// Reads past the end of the element the reader stands on, whatever it holds;
// an empty element reports its end as a node of its own.
void skipXMLElement(io::IXMLReader* reader)
{
    if (reader->getNodeType() != io::XN_ELEMENT)
        return;
    // Counts the elements still open, beginning with the one the reader stands on. For an element
    // holding one empty element the count runs 1, 2, 1, 0, and the reader is left on the outer end
    // node. A file that breaks off early ends the loop through read().
    u32 open = 1;
    while (open > 0 && reader->read()) {
        if (reader->getNodeType() == io::XN_ELEMENT)
            ++open;
        else if (reader->getNodeType() == io::XN_ELEMENT_END)
            --open;
    }
}

// The kind the first "font" element of a description names; "custom" without one.
EGUI_FONT_TYPE readFontType(io::IXMLReader* xml)
{
    // Moves the reader forward to the first "font" element and leaves it there, so loadXMLFont can
    // hand the same reader on to the font. Without such an element the whole document has been
    // read by the end.
    while (xml->read()) {
        if (xml->getNodeType() != io::XN_ELEMENT || !xml->getNodeName() || std::wcscmp(L"font", xml->getNodeName()))
            continue;
        const wchar_t* type = xml->getAttributeValue(L"type");
        if (type && std::wcscmp(L"bitmap", type) == 0)
            return EGFT_BITMAP;
        if (type && std::wcscmp(L"vector", type) == 0)
            return EGFT_VECTOR;
        // A missing type and an unknown one both count as custom. Later "font" elements are not
        // looked at.
        return EGFT_CUSTOM;
    }
    return EGFT_CUSTOM;
}

// The size as the driver reports it, without regard to rotation; fitRootToScreen swaps the sides
// where needed. Without a driver the rectangle is empty.
core::rect<s32> screenRect(const video::IVideoDriver* driver)
{
    if (!driver)
        return core::rect<s32>(0, 0, 0, 0);
    const core::dimension2d<s32>& size = driver->getScreenSize();
    return core::rect<s32>(0, 0, size.Width, size.Height);
}

} // namespace

// The base class gets neither an environment nor a parent, because this object is the root and
// becomes its own environment further down. The order of the steps in the body matters: the skin
// takes its font and icons from the built-in font.
CGUIEnvironment::CGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver, IOSOperator* op)
    : IGUIElement(EGUI_ELEMENT_PLAIN, nullptr, nullptr, 0, screenRect(driver)), ToolTipTime(0),
      ToolTipDelay(TOOL_TIP_DELAY_MS), ToolTipElement(nullptr), Driver(driver), Hovered(nullptr), Focus(nullptr),
      LastHoveredMousePos(0, 0), CurrentSkin(nullptr), FileSystem(fs), UserReceiver(nullptr), Operator(op)
{
    if (Driver)
        Driver->grab();
    if (FileSystem)
        FileSystem->grab();
    if (Operator)
        Operator->grab();

    // Must come before createSkin, which would otherwise find no font and no sprite bank to give
    // to the skin.
    loadBuiltInFont();

    // createSkin hands over one reference and setSkin takes another, so the drop leaves
    // CurrentSkin as the owner. The factory below is handed over in the same way.
    IGUISkin* skin = createSkin(EGST_METALLIC);
    setSkin(skin);
    skin->drop();

    IGUIElementFactory* factory = new CDefaultGUIElementFactory(this);
    registerGUIElementFactory(factory);
    factory->drop();

    Environment = this;
    // Makes the root a tab group, so elements outside any inner group still have one to be tabbed
    // through.
    setTabGroup(true);
}

CGUIEnvironment::~CGUIEnvironment()
{
    // The root takes no reference on itself when it is the hovered element, so there is none to
    // give back. The same test stands wherever Hovered is released.
    if (Hovered && Hovered != this)
        Hovered->drop();
    if (Driver)
        Driver->drop();
    if (Focus)
        Focus->drop();
    if (ToolTipElement)
        ToolTipElement->drop();
    if (FileSystem)
        FileSystem->drop();
    if (Operator)
        Operator->drop();
    if (CurrentSkin)
        CurrentSkin->drop();
    for (u32 i = 0; i < Banks.size(); ++i)
        if (Banks[i].Bank)
            Banks[i].Bank->drop();
    for (u32 i = 0; i < Fonts.size(); ++i)
        if (Fonts[i].Font)
            Fonts[i].Font->drop();
    for (u32 i = 0; i < Factories.size(); ++i)
        Factories[i]->drop();
}

void CGUIEnvironment::fitRootToScreen()
{
    if (!Driver)
        return;
    core::dimension2d<s32> size = Driver->getScreenSize();
    const video::E_ORTHO_ORIENTATION orientation = Driver->getOrthoOrientation();
    // A quarter turn swaps the sides: a screen reported as 320 x 480 gives a root of 480 x 320.
    if (orientation == video::EOO_MINUS_90 || orientation == video::EOO_90)
        size = core::dimension2d<s32>(size.Height, size.Width);
    // The usual case in a frame. Without this return the whole tree would be laid out again on
    // each draw.
    if (AbsoluteRect.LowerRightCorner.X == size.Width && AbsoluteRect.LowerRightCorner.Y == size.Height)
        return;
    DesiredRect.LowerRightCorner = core::position2d<s32>(size.Width, size.Height);
    // The absolute rectangles are set by hand because the root has no parent to derive them from;
    // updateAbsolutePosition then runs with the new size in place.
    AbsoluteRect = DesiredRect;
    AbsoluteClippingRect = DesiredRect;
    updateAbsolutePosition();
}

void CGUIEnvironment::OnPostRender(u32 time)
{
    const bool rested = time - ToolTipTime >= ToolTipDelay;
    // The root shows no tip of its own, and a tip already on screen keeps a second one from being
    // made each frame.
    const bool wanted = Hovered && Hovered != this && !ToolTipElement && !Hovered->getToolTipText().empty();
    IGUIFont* font = CurrentSkin ? CurrentSkin->getFont(EGDF_TOOLTIP) : nullptr;
    if (rested && wanted && font)
        showToolTip(CurrentSkin, font);
    IGUIElement::OnPostRender(time);
}

// Expects a hovered element, a skin and a font, which OnPostRender has checked. The tip is placed
// above the pointer, moved inside the root, made as a child of the root and finally cut to the
// height of its text.
void CGUIEnvironment::showToolTip(IGUISkin* skin, IGUIFont* font)
{
    const core::stringw& text = Hovered->getToolTipText();
    const core::dimension2d<s32> size = font->getDimension(text.c_str());
    const s32 dx = skin->getSize(EGDS_TEXT_DISTANCE_X);
    const s32 dy = skin->getSize(EGDS_TEXT_DISTANCE_Y);
    const s32 x = LastHoveredMousePos.X;
    const s32 y = LastHoveredMousePos.Y;
    // Wide enough for the text to stay on the lines it was measured on: a
    // narrower tip wraps its last word, grows down over the pointer and is
    // taken away by the next move.
    const s32 width = std::max(size.Width + 2 * dx, size.Width + CGUIStaticText::WRAP_MARGIN + 1);
    // The lower edge lies 2 above the pointer, so the tip does not start out under it. With the
    // pointer at y 50, a text height of 10 and a dy of 2, the tip runs from 35 to 48.
    core::rect<s32> pos(x, y - size.Height - 2 * dy - 1, x + width, y - 2);

    // Pushed inside the root, unless it could not fit anyway.
    const core::rect<s32>& root = AbsoluteRect;
    if (pos.getWidth() <= root.getWidth() && pos.getHeight() <= root.getHeight()) {
        // A tip from x 740 to 840 in a root 800 wide moves left by 40 and then spans 700 to 800.
        // Since the tip is known to fit, the later pushes from the left and top cannot drive it
        // out on the other side.
        if (pos.LowerRightCorner.X > root.LowerRightCorner.X)
            pos -= core::position2d<s32>(pos.LowerRightCorner.X - root.LowerRightCorner.X, 0);
        if (pos.LowerRightCorner.Y > root.LowerRightCorner.Y)
            pos -= core::position2d<s32>(0, pos.LowerRightCorner.Y - root.LowerRightCorner.Y);
        if (pos.UpperLeftCorner.X < root.UpperLeftCorner.X)
            pos += core::position2d<s32>(root.UpperLeftCorner.X - pos.UpperLeftCorner.X, 0);
        if (pos.UpperLeftCorner.Y < root.UpperLeftCorner.Y)
            pos += core::position2d<s32>(0, root.UpperLeftCorner.Y - pos.UpperLeftCorner.Y);
    }

    // The tip becomes a child of the root, so it is drawn with the rest of the tree.
    ToolTipElement = addStaticText(text.c_str(), pos, true, true, this, -1, true);
    ToolTipElement->setOverrideColor(skin->getColor(EGDC_TOOLTIP));
    ToolTipElement->setBackgroundColor(skin->getColor(EGDC_TOOLTIP_BACKGROUND));
    ToolTipElement->setOverrideFont(font);
    // Sub-elements are passed over by writeGUIElement, so a tip on screen does not end up in a
    // saved GUI file.
    ToolTipElement->setSubElement(true);
    // A reference for ToolTipElement besides the one the tree holds. removeToolTip or the
    // destructor gives it back.
    ToolTipElement->grab();

    // The height can be fitted only now, because it depends on the override font set above. The
    // upper edge stays and the lower one moves.
    core::rect<s32> fitted = ToolTipElement->getRelativePosition();
    fitted.LowerRightCorner.Y = fitted.UpperLeftCorner.Y + ToolTipElement->getTextHeight();
    ToolTipElement->setRelativePosition(fitted);
}

// Must be called with a tip present. The tip is taken out of the tree first, while the reference
// held here keeps it alive, and that reference is dropped afterwards.
void CGUIEnvironment::removeToolTip()
{
    ToolTipElement->remove();
    ToolTipElement->drop();
    ToolTipElement = nullptr;
}

void CGUIEnvironment::drawAll()
{
    // The root must have the current screen size before anything is drawn in it.
    fitRootToScreen();
    // Elements added since the tip was made would otherwise be drawn over it.
    if (ToolTipElement)
        bringToFront(ToolTipElement);
    draw();
    // Runs after drawing, so a tip made here is first seen in the next frame.
    OnPostRender(os::Timer::getTime());
}

// Sends a GUI event straight to the element, which must not be null. The result tells whether the
// element took it; for focus changes that counts as a refusal.
bool CGUIEnvironment::sendGUIEvent(IGUIElement* to, s32 kind, IGUIElement* other)
{
    SEvent event = {};
    event.eventType = EET_GUI_EVENT;
    event.GUIEvent.caller = to;
    event.GUIEvent.element = other;
    event.GUIEvent.kind = kind;
    // A handler that takes the element out of the tree must not destroy it under the call.
    to->grab();
    const bool taken = to->OnEvent(event);
    to->drop();
    return taken;
}

// Moves the focus after asking both sides: the old holder hears of the loss first, then the new
// one of the gain, and either can refuse by taking its event. False means that nothing was changed
// here, either through a refusal or because the element already had the focus.
bool CGUIEnvironment::setFocus(IGUIElement* element)
{
    if (element == Focus)
        return false;
    // Focus on the root is stored as no focus at all, so a press on the empty background clears it
    // once the old holder agrees.
    if (element == this)
        element = nullptr;
    // Taken before the events go out, so a handler cannot destroy the element meanwhile. On
    // success this same reference becomes the one Focus holds; on refusal it is given back.
    if (element)
        element->grab();

    IGUIElement* previous = Focus;
    // The short circuit means the new element hears nothing when the old one refuses to let go.
    const bool refused = (previous && sendGUIEvent(previous, EGUI_EVENT_FOCUS_LOST, element)) ||
                         (element && sendGUIEvent(element, EGUI_EVENT_FOCUSED, previous));
    if (refused) {
        if (element)
            element->drop();
        return false;
    }
    // A handler may have moved the focus itself: let go of whatever holds it now.
    if (Focus)
        Focus->drop();
    Focus = element;
    return true;
}

bool CGUIEnvironment::removeFocus(IGUIElement* element)
{
    if (!Focus)
        return true;
    if (Focus == element) {
        // The holder can keep the focus by taking the event, and the caller then gets false.
        if (sendGUIEvent(Focus, EGUI_EVENT_FOCUS_LOST, nullptr))
            return false;
        // The handler may have cleared the focus itself, for example through clear(), which leaves
        // nothing to drop.
        if (!Focus)
            return true;
    }
    Focus->drop();
    Focus = nullptr;
    return true;
}

void CGUIEnvironment::clear()
{
    // Dropped without a FOCUS_LOST event, so no element can refuse while the tree is being
    // emptied.
    if (Focus) {
        Focus->drop();
        Focus = nullptr;
    }
    if (Hovered && Hovered != this) {
        Hovered->drop();
        Hovered = nullptr;
    }
    // Starts again from the front each time, because remove() changes the list and an iterator
    // kept across it would be stale. The loop relies on each remove() taking its child out of
    // Children.
    while (!Children.empty())
        (*Children.begin())->remove();
}

void CGUIEnvironment::updateHoveredElement(core::position2d<s32> mousePos)
{
    // The reference behind the old pointer is kept until the end of the method, so the element is
    // still alive when it is told that the pointer has left.
    IGUIElement* previous = Hovered;
    LastHoveredMousePos = mousePos;

    Hovered = getElementFromPoint(mousePos);
    if (Hovered) {
        if (Hovered != this)
            Hovered->grab();
        if (Hovered != previous) {
            if (previous)
                sendGUIEvent(previous, EGUI_EVENT_LEFT, nullptr);
            const u32 now = os::Timer::getTime();
            if (ToolTipElement) {
                removeToolTip();
                // Moves the clock on by half a second instead of restarting it, so the next tip
                // comes sooner. With the clock at 10000, a tip shown at 11000 and the pointer
                // moving on at 11200, the clock becomes 10500 and the next tip may show from
                // 11500, after 300 ms rather than 1000.
                ToolTipTime += TOOL_TIP_STEP_MS;
            } else if (now - ToolTipTime < ToolTipTime) {
                // Kept: soon after a change the clock runs ahead of the engine time.
                ToolTipTime += TOOL_TIP_STEP_MS;
            } else {
                ToolTipTime = now;
            }
            // Tested again because the handler of the LEFT event may have called clear(), which
            // resets Hovered.
            if (Hovered)
                sendGUIEvent(Hovered, EGUI_EVENT_HOVERED, nullptr);
        }
    }
    // Gives back the reference of the former hover. If the element is still the same, this
    // balances the grab made above, so its count does not grow with each mouse move.
    if (previous && previous != this)
        previous->drop();
}

bool CGUIEnvironment::postMouseEvent(const SEvent& event)
{
    // Comes first, since the press below moves the focus to whatever is under the pointer now, not
    // at the last event.
    updateHoveredElement(core::position2d<s32>(event.mouseX, event.mouseY));
    if (event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN && Hovered && Hovered != Focus)
        setFocus(Hovered);

    if (Focus) {
        // A local pointer with its own reference, because the handler may move the focus or remove
        // the element during the call.
        IGUIElement* focus = Focus;
        focus->grab();
        const bool taken = focus->OnEvent(event);
        focus->drop();
        if (taken)
            return true;
        // While an element holds the focus, the hovered one is not offered the event. It gets its
        // turn if nothing had the focus, or if the handler gave the focus up without taking the
        // event.
        if (Focus)
            return false;
    }
    if (!Hovered)
        return false;
    IGUIElement* hovered = Hovered;
    hovered->grab();
    const bool taken = hovered->OnEvent(event);
    hovered->drop();
    return taken;
}

// Tab moves the focus, backwards with Shift and between tab groups with Control. If there is
// nowhere to go or the change is refused, the key is passed to the focused element like any other.
bool CGUIEnvironment::postKeyEvent(const SEvent& event)
{
    if (event.pressedDown && event.keyCode == KEY_TAB) {
        IGUIElement* next = getNextElement(event.shift, event.control);
        if (next && next != Focus && setFocus(next))
            return true;
    }
    if (!Focus)
        return false;
    IGUIElement* focus = Focus;
    focus->grab();
    const bool taken = focus->OnEvent(event);
    focus->drop();
    return taken;
}

bool CGUIEnvironment::postEventFromUser(const SEvent& event)
{
    switch (event.eventType) {
    case EET_MOUSE_INPUT_EVENT:
        return postMouseEvent(event);
    case EET_KEY_INPUT_EVENT:
        return postKeyEvent(event);
    default:
        return false;
    }
}

// Passes events that reach the root on to the user's receiver. Mouse and key input is held back,
// as are GUI events about the root itself, such as its own HOVERED event; all of these return
// false.
bool CGUIEnvironment::OnEvent(const SEvent& event)
{
    if (!UserReceiver)
        return false;
    if (event.eventType == EET_MOUSE_INPUT_EVENT || event.eventType == EET_KEY_INPUT_EVENT)
        return false;
    if (event.eventType == EET_GUI_EVENT && event.GUIEvent.caller == this)
        return false;
    return UserReceiver->OnEvent(event);
}

// Finds the target of a Tab press. With group set, the search covers the whole tree and starts
// from the order of the current tab group; without it, the search stays in the group of the
// focused element. An order of -1 means there is no starting point.
IGUIElement* CGUIEnvironment::getNextElement(bool reverse, bool group)
{
    IGUIElement* tabGroup = Focus ? Focus->getTabGroup() : nullptr;
    s32 startOrder = -1;
    IGUIElement* start = this;
    if (group) {
        if (tabGroup)
            startOrder = tabGroup->getTabOrder();
    } else {
        if (Focus && !Focus->isTabGroup()) {
            // An element without an order counts from its nearest ordered ancestor.
            IGUIElement* e = Focus;
            // If the focused element has no order and its parent has order 4, the search starts
            // from 4. The climb ends at the root or at an element without a parent.
            startOrder = e->getTabOrder();
            while (startOrder == -1 && e != this && e->getParent()) {
                e = e->getParent();
                startOrder = e->getTabOrder();
            }
        }
        if (tabGroup)
            start = tabGroup;
    }

    IGUIElement* first = nullptr;
    IGUIElement* closest = nullptr;
    start->getNextElement(startOrder, reverse, group, first, closest, false);
    // The nearest match after the starting point wins, and the first candidate seen is the
    // fallback. A group search that finds neither yields the root, which setFocus turns into no
    // focus.
    if (closest)
        return closest;
    if (first)
        return first;
    return group ? this : nullptr;
}

void CGUIEnvironment::setSkin(IGUISkin* skin)
{
    if (skin == CurrentSkin)
        return;
    // Grabbed before the old skin is let go, in case the old one holds the last other reference to
    // the new. Null is accepted and leaves the GUI without a skin, so code using CurrentSkin has
    // to test it.
    if (skin)
        skin->grab();
    if (CurrentSkin)
        CurrentSkin->drop();
    CurrentSkin = skin;
}

// The caller owns the returned reference and must drop it after handing the skin on.
IGUISkin* CGUIEnvironment::createSkin(EGUI_SKIN_TYPE type)
{
    IGUISkin* skin = new CGUISkin(type, Driver);
    skin->setFont(getBuiltInFont(), EGDF_DEFAULT);
    // The skin's icons are glyphs of the built-in font.
    skin->setSpriteBank(builtInFontBank());
    return skin;
}

IGUISpriteBank* CGUIEnvironment::builtInFontBank()
{
    IGUIFont* font = getBuiltInFont();
    // The type has to be checked before the cast below, since only a bitmap font has a sprite bank
    // to offer. Without one the result is null.
    const bool bitmap = font && font->getType() == EGFT_BITMAP;
    return bitmap ? static_cast<IGUIFontBitmap*>(font)->getSpriteBank() : nullptr;
}

// Searches depth first, testing an element before its children. If several elements share an id,
// the first one in that order is returned.
IGUIElement* CGUIEnvironment::getElementById(s32 id, IGUIElement* start)
{
    start = parentOrRoot(start);
    if (start->getID() == id)
        return start;
    const ChildList& children = start->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        IGUIElement* found = getElementById(id, *it);
        if (found)
            return found;
    }
    return nullptr;
}

IGUIElement* CGUIEnvironment::getElementByName(const c8* name, IGUIElement* start)
{
    // Replaced because strcmp must not be given null.
    if (!name)
        name = "";
    start = parentOrRoot(start);
    if (std::strcmp(start->getName(), name) == 0)
        return start;
    const ChildList& children = start->getChildren();
    for (ChildList::ConstIterator it = children.begin(); it != children.end(); ++it) {
        IGUIElement* found = getElementByName(name, *it);
        if (found)
            return found;
    }
    return nullptr;
}

// Returns a cached font or loads it, first as an XML description and then as a plain font file.
// The cache keeps the reference, so a caller must grab the font to hold it beyond the environment.
// A failed load is not remembered, and the next call tries again.
IGUIFont* CGUIEnvironment::getFont(const c8* fileName)
{
    if (!fileName)
        fileName = "";
    // Keyed in small letters, opened by the name as given.
    SFont entry;
    entry.Filename = fileName;
    // Names that differ only in case share one entry: asking for "A.xml" and then "a.xml" loads
    // one font.
    entry.Filename.make_lower();
    const s32 index = Fonts.binary_search(entry);
    if (index != -1)
        return Fonts[static_cast<u32>(index)].Font;

    if (!FileSystem || !FileSystem->existFile(fileName)) {
        os::Printer::log("Could not load font because the file does not exist", fileName, ELL_ERROR);
        return nullptr;
    }

    // The spelling as given is kept beside the key, because getFontName reports this one.
    entry.SourceName = fileName;
    entry.Font = loadXMLFont(fileName, entry.Filename);
    if (!entry.Font) {
        CGUIFont* font = new CGUIFont(this, entry.Filename.c_str());
        if (!font->load(fileName)) {
            discardFont(font);
            return nullptr;
        }
        // The reference from new passes to the entry, so there is no drop here; the destructor
        // releases it.
        entry.Font = font;
    }
    Fonts.push_back(entry);
    return entry.Font;
}

// Returns a font for a bitmap description and null for everything else, including a file that is
// no XML. On null, getFont goes on to try the file as a plain font.
IGUIFont* CGUIEnvironment::loadXMLFont(const c8* fileName, const core::stringc& key)
{
    io::IXMLReader* xml = FileSystem->createXMLReader(fileName);
    if (!xml)
        return nullptr;
    CGUIFont* font = nullptr;
    switch (readFontType(xml)) {
    case EGFT_BITMAP: {
        font = new CGUIFont(this, fileName);
        // Texture names in the description are relative to its folder.
        const core::stringc workingDirectory(FileSystem->getWorkingDirectory());
        FileSystem->changeWorkingDirectoryTo(FileSystem->getFileDir(fileName).c_str());
        // The font reads on from the "font" element at which readFontType stopped.
        const bool loaded = font->load(xml);
        // Restored before the result is looked at, so a failed load does not leave the file system
        // in the font's folder.
        FileSystem->changeWorkingDirectoryTo(workingDirectory.c_str());
        if (!loaded) {
            discardFont(font);
            font = nullptr;
        }
        break;
    }
    case EGFT_VECTOR:
        os::Printer::log("Unable to load font, XML vector fonts are not supported yet", key.c_str(), ELL_ERROR);
        break;
    default:
        break;
    }
    xml->drop();
    return font;
}

// Undoes a failed load: the font goes, and so does the bank it had in Banks. A bank left behind
// would make addEmptySpriteBank refuse the same name on a later attempt.
void CGUIEnvironment::discardFont(CGUIFont* font)
{
    // Fetched first, because the font may be gone after the drop. From there on the pointer is
    // used for comparison until it is found in Banks, whose reference proves that it still lives.
    IGUISpriteBank* bank = font->getSpriteBank();
    font->drop();
    if (!bank)
        return;
    for (u32 i = 0; i < Banks.size(); ++i) {
        if (Banks[i].Bank == bank) {
            bank->drop();
            Banks.erase(i);
            return;
        }
    }
}

IGUIFont* CGUIEnvironment::getBuiltInFont() const
{
    // Takes the first entry to be the built-in font, which holds because the constructor loads it
    // before any other. Code that reorders Fonts must keep it in front.
    return Fonts.empty() ? nullptr : Fonts[0].Font;
}

const c8* CGUIEnvironment::getFontName(const IGUIFont* font) const
{
    if (!font)
        return nullptr;
    for (u32 i = 0; i < Fonts.size(); ++i)
        if (Fonts[i].Font == font)
            return Fonts[i].SourceName.c_str();
    return nullptr;
}

IGUISpriteBank* CGUIEnvironment::getSpriteBank(const c8* fileName)
{
    SSpriteBank entry;
    entry.Filename = fileName;
    entry.Filename.make_lower();
    const s32 index = Banks.binary_search(entry);
    if (index != -1)
        return Banks[static_cast<u32>(index)].Bank;
    if (!FileSystem || !FileSystem->existFile(fileName ? fileName : ""))
        os::Printer::log("Could not load sprite bank because the file does not exist", fileName ? fileName : "",
                         ELL_ERROR);
    return nullptr;
}

IGUISpriteBank* CGUIEnvironment::addEmptySpriteBank(const c8* name)
{
    SSpriteBank entry;
    entry.Filename = name;
    // A name already in use gives null rather than the existing bank, so a caller cannot fill
    // another owner's bank by mistake.
    if (Banks.binary_search(entry) != -1)
        return nullptr;
    // The reference from new passes to Banks, so the caller must not drop the bank it gets.
    entry.Bank = new CGUISpriteBank(this, Driver);
    Banks.push_back(entry);
    return entry.Bank;
}

void CGUIEnvironment::loadBuiltInFont()
{
    io::IReadFile* file = io::createMemoryReadFile(const_cast<u8*>(BuiltInFontData),
                                                   static_cast<s32>(BuiltInFontDataSize), BuiltInFontName, false);
    CGUIFont* font = new CGUIFont(this, BuiltInFontName);
    if (!font->load(file)) {
        // The environment goes on without the font: Fonts stays empty, getBuiltInFont returns
        // null, and the skin gets neither font nor icons.
        os::Printer::log("Error: Could not load built-in Font. Did you compile without the BMP loader?", ELL_ERROR);
        font->drop();
        file->drop();
        return;
    }
    SFont entry;
    entry.Filename = BuiltInFontName;
    entry.SourceName = BuiltInFontName;
    entry.Font = font;
    Fonts.push_back(entry);
    file->drop();
}

// The pattern of the add methods here: the new element is held by its parent, the reference from
// new is dropped, and the pointer returned stays good as long as the element remains in the tree.
// A caller who wants it longer must grab it.
IGUIButton* CGUIEnvironment::addButton(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                       const wchar_t* text, const wchar_t* toolTipText)
{
    IGUIButton* button = new CGUIButton(this, parentOrRoot(parent), id, rectangle, false);
    if (text)
        button->setText(text);
    if (toolTipText)
        button->setToolTipText(toolTipText);
    button->drop();
    return button;
}

IGUIWindow* CGUIEnvironment::addMessageBox(const wchar_t* caption, const wchar_t* text, bool modal, s32 flags,
                                           IGUIElement* parent, s32 id)
{
    // The size of the box comes from the skin, so without one no box can be made.
    if (!CurrentSkin)
        return nullptr;
    parent = parentOrRoot(parent);
    const s32 w = CurrentSkin->getSize(EGDS_MESSAGE_BOX_WIDTH);
    const s32 h = CurrentSkin->getSize(EGDS_MESSAGE_BOX_HEIGHT);
    const core::rect<s32>& area = parent->getAbsolutePosition();
    // Relative to the parent's corner: a box of 300 x 100 in a parent of 800 x 600 is placed at
    // 250, 250. A box larger than its parent gets a negative position and sticks out evenly on
    // both sides.
    const s32 x = (area.getWidth() - w) / 2;
    const s32 y = (area.getHeight() - h) / 2;
    // Centred on the parent given, not on the modal screen.
    parent = parentOrModalScreen(parent, modal);
    IGUIWindow* box = new CGUIMessageBox(this, caption, text, flags, parent, id, core::rect<s32>(x, y, x + w, y + h));
    box->drop();
    return box;
}

IGUIWindow* CGUIEnvironment::addWindow(const core::rect<s32>& rectangle, bool modal, const wchar_t* text,
                                       IGUIElement* parent, s32 id)
{
    parent = parentOrModalScreen(parent, modal);
    IGUIWindow* window = new CGUIWindow(this, parent, id, rectangle);
    if (text)
        window->setText(text);
    window->drop();
    return window;
}

IGUIElement* CGUIEnvironment::addModalScreen(IGUIElement* parent)
{
    IGUIElement* screen = new CGUIModalScreen(this, parentOrRoot(parent), -1);
    screen->drop();
    return screen;
}

IGUIScrollBar* CGUIEnvironment::addScrollBar(bool horizontal, const core::rect<s32>& rectangle,
                                             IGUIElement* parent, s32 id)
{
    IGUIScrollBar* bar = new CGUIScrollBar(horizontal, this, parentOrRoot(parent), id, rectangle, false);
    bar->drop();
    return bar;
}

IGUIImage* CGUIEnvironment::addImage(video::ITexture* image, core::position2d<s32> pos, bool useAlphaChannel,
                                     IGUIElement* parent, s32 id, const wchar_t* text)
{
    // Without an image the element starts with no extent at the given position.
    const core::dimension2d<s32> size = image ? image->getOriginalSize() : core::dimension2d<s32>(0, 0);
    IGUIImage* element = new CGUIImage(this, parentOrRoot(parent), id, core::rect<s32>(pos, size));
    if (text)
        element->setText(text);
    if (useAlphaChannel)
        element->setUseAlphaChannel(true);
    if (image)
        element->setImage(image);
    element->drop();
    return element;
}

IGUIImage* CGUIEnvironment::addImage(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     const wchar_t* text)
{
    IGUIImage* element = new CGUIImage(this, parentOrRoot(parent), id, rectangle);
    if (text)
        element->setText(text);
    element->drop();
    return element;
}

IGUICheckBox* CGUIEnvironment::addCheckBox(bool checked, const core::rect<s32>& rectangle, IGUIElement* parent,
                                           s32 id, const wchar_t* text)
{
    IGUICheckBox* box = new CGUICheckBox(checked, this, parentOrRoot(parent), id, rectangle);
    if (text)
        box->setText(text);
    box->drop();
    return box;
}

IGUIListBox* CGUIEnvironment::addListBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                         bool drawBackground)
{
    CGUIListBox* box = new CGUIListBox(this, parentOrRoot(parent), id, rectangle, true, drawBackground, false);
    IGUISkin* skin = getSkin();
    // The skin's icons are preferred and the glyphs of the built-in font stand in for them. If
    // neither exists, the box is left without a bank.
    if (IGUISpriteBank* bank = skin && skin->getSpriteBank() ? skin->getSpriteBank() : builtInFontBank())
        box->setSpriteBank(bank);
    box->drop();
    return box;
}

IGUIMeshViewer* CGUIEnvironment::addMeshViewer(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                               const wchar_t* text)
{
    IGUIMeshViewer* element = new CGUIMeshViewer(this, parentOrRoot(parent), id, rectangle);
    if (text)
        element->setText(text);
    element->drop();
    return element;
}

IGUIFileOpenDialog* CGUIEnvironment::addFileOpenDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id)
{
    parent = parentOrModalScreen(parent, modal);
    IGUIFileOpenDialog* dialog = new CGUIFileOpenDialog(title, this, parent, id);
    dialog->drop();
    return dialog;
}

IGUIElement* CGUIEnvironment::addColorSelectDialog(const wchar_t* title, bool modal, IGUIElement* parent, s32 id)
{
    parent = parentOrModalScreen(parent, modal);
    IGUIElement* element = new CGUIColorSelectDialog(title, this, parent, id);
    element->drop();
    return element;
}

IGUIStaticText* CGUIEnvironment::addStaticText(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                              bool wordWrap, IGUIElement* parent, s32 id, bool fillBackground)
{
    IGUIStaticText* element =
        new CGUIStaticText(text, border, this, parentOrRoot(parent), id, rectangle, fillBackground);
    element->setWordWrap(wordWrap);
    element->drop();
    return element;
}

IGUIEditBox* CGUIEnvironment::addEditBox(const wchar_t* text, const core::rect<s32>& rectangle, bool border,
                                         IGUIElement* parent, s32 id)
{
    IGUIEditBox* box = new CGUIEditBox(text, border, this, parentOrRoot(parent), id, rectangle);
    box->drop();
    return box;
}

IGUISpinBox* CGUIEnvironment::addSpinBox(const wchar_t* text, const core::rect<s32>& rectangle,
                                         IGUIElement* parent, s32 id)
{
    IGUISpinBox* element = new CGUISpinBox(text, this, parentOrRoot(parent), id, rectangle);
    element->drop();
    return element;
}

IGUIInOutFader* CGUIEnvironment::addInOutFader(const core::rect<s32>* rectangle, IGUIElement* parent, s32 id)
{
    // Without a rectangle the fader covers the screen as the driver reports it.
    const core::rect<s32> area = rectangle ? *rectangle : screenRect(Driver);
    IGUIInOutFader* element = new CGUIInOutFader(this, parentOrRoot(parent), id, area);
    element->drop();
    return element;
}

IGUITabControl* CGUIEnvironment::addTabControl(const core::rect<s32>& rectangle, IGUIElement* parent,
                                               bool fillBackground, bool border, s32 id)
{
    IGUITabControl* control =
        new CGUITabControl(this, parentOrRoot(parent), rectangle, fillBackground, border, id);
    control->drop();
    return control;
}

IGUITab* CGUIEnvironment::addTab(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    IGUITab* tab = new CGUITab(-1, this, parentOrRoot(parent), rectangle, id);
    tab->drop();
    return tab;
}

IGUIContextMenu* CGUIEnvironment::addContextMenu(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    IGUIContextMenu* menu = new CGUIContextMenu(this, parentOrRoot(parent), id, rectangle, true, true);
    menu->drop();
    return menu;
}

IGUIContextMenu* CGUIEnvironment::addMenu(IGUIElement* parent, s32 id)
{
    parent = parentOrRoot(parent);
    // The menu is given the parent's full width and height, with its origin in the parent's
    // corner.
    const core::rect<s32>& area = parent->getAbsolutePosition();
    IGUIContextMenu* menu =
        new CGUIMenu(this, parent, id, core::rect<s32>(0, 0, area.getWidth(), area.getHeight()));
    menu->drop();
    return menu;
}

IGUIToolBar* CGUIEnvironment::addToolBar(IGUIElement* parent, s32 id)
{
    IGUIToolBar* element = new CGUIToolBar(this, parentOrRoot(parent), id, core::rect<s32>(0, 0, 10, 10));
    element->drop();
    return element;
}

IGUIComboBox* CGUIEnvironment::addComboBox(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id)
{
    IGUIComboBox* box = new CGUIComboBox(this, parentOrRoot(parent), id, rectangle);
    box->drop();
    return box;
}

IGUITable* CGUIEnvironment::addTable(const core::rect<s32>& rectangle, IGUIElement* parent, s32 id,
                                     bool drawBackground)
{
    IGUITable* table = new CGUITable(this, parentOrRoot(parent), id, rectangle, true, drawBackground, false);
    table->drop();
    return table;
}

void CGUIEnvironment::registerGUIElementFactory(IGUIElementFactory* factory)
{
    if (!factory)
        return;
    // Kept until the environment is destroyed; the caller still has to drop its own reference.
    factory->grab();
    Factories.push_back(factory);
}

IGUIElementFactory* CGUIEnvironment::getGUIElementFactory(u32 index) const
{
    return index < Factories.size() ? Factories[index] : nullptr;
}

IGUIElement* CGUIEnvironment::addGUIElement(const c8* elementName, IGUIElement* parent)
{
    parent = parentOrRoot(parent);
    // Factories are asked in the order they were registered, and the first to return an element
    // wins. The default factory comes first, so a later one can add new types but not replace
    // those the default already makes.
    for (u32 i = 0; i < Factories.size(); ++i)
        if (IGUIElement* element = Factories[i]->addGUIElement(elementName, parent))
            return element;
    return nullptr;
}

bool CGUIEnvironment::saveGUI(const c8* fileName, IGUIElement* start)
{
    // Writes the subtree under start, or the whole GUI when start is null. The lambda captures by
    // reference, so it must run before this call returns.
    return io::replaceXMLDocument(FileSystem, fileName,
                                  [&](io::IXMLWriter* writer) { writeGUIElement(writer, start ? start : this); });
}

bool CGUIEnvironment::saveGUI(io::IWriteFile* file, IGUIElement* start)
{
    return io::writeXMLDocument(FileSystem, file,
                                [&](io::IXMLWriter* writer) { writeGUIElement(writer, start ? start : this); });
}

bool CGUIEnvironment::loadGUI(const c8* fileName, IGUIElement* parent)
{
    io::IReadFile* file = FileSystem && fileName ? FileSystem->createAndOpenFile(fileName) : nullptr;
    if (!file) {
        os::Printer::log("Unable to open gui file", fileName ? fileName : "", ELL_ERROR);
        return false;
    }
    const bool loaded = loadGUI(file, parent);
    // The overload taking an open file leaves its reference alone, so the one from opening it is
    // dropped here.
    file->drop();
    return loaded;
}

bool CGUIEnvironment::loadGUI(io::IReadFile* file, IGUIElement* parent)
{
    if (!file) {
        os::Printer::log("Unable to open GUI file", ELL_ERROR);
        return false;
    }
    io::IXMLReader* reader = FileSystem ? FileSystem->createXMLReader(file) : nullptr;
    if (!reader) {
        os::Printer::log("GUI is not a valid XML file", file->getFileName(), ELL_ERROR);
        return false;
    }
    // Held: what the file makes may take the parent out of the tree.
    if (parent)
        parent->grab();
    // Each pass handles one top-level node, and readGUIElement consumes what belongs to it.
    // Elements of unknown type are logged and do not change the result: false is returned just for
    // a missing file or reader.
    while (reader->read())
        readGUIElement(reader, parent, 1);
    if (parent)
        parent->drop();
    reader->drop();
    return true;
}

void CGUIEnvironment::writeGUIElement(io::IXMLWriter* writer, IGUIElement* element)
{
    io::IAttributes* attributes =
        writer && element && FileSystem ? FileSystem->createEmptyAttributes(nullptr) : nullptr;
    if (!attributes)
        return;
    element->serializeAttributes(attributes, nullptr);

    // An element that reports no attributes gets no tag, yet its children are still written, one
    // level further out. The root without a skin is such a case, as its serializeAttributes then
    // adds nothing.
    const bool described = attributes->getAttributeCount() != 0;
    const wchar_t* tag = element == this ? GUI_ENV_TAG : GUI_ELEMENT_TAG;
    if (described) {
        if (element == this)
            writer->writeElement(tag, false);
        else
            writer->writeElement(tag, false, GUI_ELEMENT_TYPE_ATTR,
                                 core::stringw(element->getTypeName() ? element->getTypeName() : "").c_str());
        writer->writeLineBreak();
        writer->writeLineBreak();
        attributes->write(writer);
        writer->writeLineBreak();
    }
    // Sub-elements are left out together with everything below them.
    for (IGUIElement* child : element->getChildren())
        if (!child->isSubElement())
            writeGUIElement(writer, child);
    if (described) {
        writer->writeClosingTag(tag);
        writer->writeLineBreak();
        writer->writeLineBreak();
    }
    attributes->drop();
}

void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent)
{
    readGUIElement(reader, parent, 1);
}

// Reads one element with all it holds and leaves the reader on its end node. The depth starts at 1
// and grows by one with each nested GUI element.
void CGUIEnvironment::readGUIElement(io::IXMLReader* reader, IGUIElement* parent, u32 depth)
{
    if (!reader)
        return;
    const io::EXML_NODE kind = reader->getNodeType();
    if (kind == io::XN_NONE || kind == io::XN_ELEMENT_END || kind == io::XN_UNKNOWN)
        return;
    // Level 256 is still read; an element on level 257 is skipped whole, so the caller's loop goes
    // on with the node after it.
    if (depth > MAX_GUI_FILE_DEPTH) {
        os::Printer::log("GUI element nested too deeply, skipped with what it holds", ELL_WARNING);
        skipXMLElement(reader);
        return;
    }

    // May be null for an unknown type. The loop below runs all the same, because the reader has to
    // get past the element's end.
    IGUIElement* node = createFromNode(reader, parent);
    while (reader->read()) {
        if (reader->getNodeType() == io::XN_ELEMENT_END) {
            // Nested GUI elements consume their own end in the recursion, so the first GUI end
            // seen here belongs to this element. Ends of other elements are passed over.
            if (isGUINode(reader))
                break;
        } else if (reader->getNodeType() == io::XN_ELEMENT) {
            if (isNodeNamed(reader, GUI_ATTRIBUTES_TAG))
                readElementAttributes(reader, node);
            else if (isGUINode(reader))
                readGUIElement(reader, node, depth + 1);
            else
                os::Printer::log("Found unknown element in GUI file",
                                 core::stringc(reader->getNodeName()).c_str(), ELL_INFORMATION);
        }
    }
    // Balances the grab in createFromNode.
    if (node)
        node->drop();
}

IGUIElement* CGUIEnvironment::createFromNode(io::IXMLReader* reader, IGUIElement* parent)
{
    IGUIElement* node = nullptr;
    if (!parent && isNodeNamed(reader, GUI_ENV_TAG)) {
        // The root is not created again: its tag stands for the running environment, whose
        // deserializeAttributes then takes the saved skin.
        node = this;
    } else if (isNodeNamed(reader, GUI_ELEMENT_TAG)) {
        const core::stringc typeName(reader->getAttributeValue(GUI_ELEMENT_TYPE_ATTR));
        node = addGUIElement(typeName.c_str(), parent);
        if (!node)
            os::Printer::log("Could not create GUI element of unknown type", typeName.c_str(), ELL_INFORMATION);
    }
    // Held while it is read: an element it makes may take it out of the tree.
    if (node)
        node->grab();
    return node;
}

void CGUIEnvironment::readElementAttributes(io::IXMLReader* reader, IGUIElement* element)
{
    io::IAttributes* attributes = FileSystem ? FileSystem->createEmptyAttributes(Driver) : nullptr;
    if (!attributes) {
        // Without this the caller's loop would walk into the single attributes and report each as
        // an unknown element.
        skipXMLElement(reader);
        return;
    }
    // Read even when there is no element to receive them, because this is what moves the reader
    // past them.
    attributes->read(reader, true);
    if (element)
        element->deserializeAttributes(attributes, nullptr);
    attributes->drop();
}

void CGUIEnvironment::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const
{
    if (!CurrentSkin)
        return;
    // The type goes in along with the skin's own values, because deserializeAttributes needs it to
    // choose the skin that receives them.
    out->addEnum("Skin", CurrentSkin->getType(), GUISkinTypeNames, false);
    CurrentSkin->serializeAttributes(out, options);
}

void CGUIEnvironment::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options)
{
    // Without this attribute the current skin stays as it is, and only the rectangles below are
    // reset.
    if (in->existsAttribute("Skin")) {
        s32 type = in->getAttributeAsEnumeration("Skin", GUISkinTypeNames);
        // A literal of no skin type makes the unknown type rather than a type out of range.
        if (type < 0)
            type = EGST_UNKNOWN;
        // A skin of the same type is kept and just takes the new values, so pointers to it stay
        // good. Another type, or no skin at all, leads to a new one.
        if (!CurrentSkin || CurrentSkin->getType() != type) {
            IGUISkin* skin = createSkin(static_cast<EGUI_SKIN_TYPE>(type));
            setSkin(skin);
            skin->drop();
        }
        CurrentSkin->deserializeAttributes(in, options);
    }
    // The screen as reported: the next drawAll turns the root for a rotated screen.
    RelativeRect = screenRect(Driver);
    AbsoluteRect = RelativeRect;
}

} // namespace gui
} // namespace vuz
