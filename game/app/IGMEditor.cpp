/*
 * Builds and runs the debug level editor's windows over a level. The level hooks at the end create
 * the one editor and hand it the level through Init, which builds the tool, action, Properties and
 * New windows and the menu bar. For a picked object, CreateSelectedObjectProperties lists the
 * properties, makes a label and a control for each, arranges them in columns beside the object and
 * then fills in the values. RefreshProperties later updates those rows from the live object. The
 * windows are held by an extra reference, while tabs, rows and submenus belong to their parents
 * and are merely pointed at.
 */
#include "app/IGMEditor.h"

#include "ai/framework/Physics.h"
#include "app/ActorObjectProxy.h"
#include "app/ObjectProxy.h"
#include "app/TriggerObjectProxy.h"
#include "common/base/SafeDelete.h"
#include "common/runtime/Root.h"
#include "device/VuzDevice.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIEditBox.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUITab.h"
#include "gui/IGUITabControl.h"
#include "gui/IGUIWindow.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "states/LevelEditorHooks.h"
#include "video/IVideoDriver.h"
#include "core/vuzMath.h"
#include "DesktopTouch.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <cstdio>

using namespace vuz;
using namespace vuz::gui;

// The one editor, made by editLevel when a level is entered and deleted by ReleaseIGMEditor. The
// hooks below have to expect null.
IGMEditor* g_editor = nullptr;
core::rect<s32> creationTriggerPos(0, 0, 0, 0);

namespace {

// The windows are laid out for the screen: the object kinds and the actions
// down the left edge under the menu bar, the New window and the empty
// Properties window on the right. Buttons sit this far lower than on a wide
// screen, clear of their window's title bar; widths and heights in pixels.
constexpr s32 TITLE_BAR_ROOM = 12;
constexpr s32 TOOL_WINDOW_WIDTH = 65;
// Room for five buttons: the last one ends at 110, lowered by 12 to 122, with 5 pixels to spare.
// The action window's 87 follows in the same way from three buttons ending at 70.
constexpr s32 TOOL_WINDOW_HEIGHT = 127;
constexpr s32 ACTION_WINDOW_HEIGHT = 87;
constexpr s32 WINDOW_GAP = 4;
constexpr s32 NEW_WINDOW_WIDTH = 200;
constexpr s32 NEW_WINDOW_HEIGHT = 210;
// How far from the picked point the Properties window opens.
constexpr s32 BESIDE_GAP = 16;
// The tab control's width inside a one-column Properties window.
constexpr s32 PROPERTY_TABS_WIDTH = 198;

// Shifts a rectangle down without resizing it: {5, 10, 60, 30} becomes {5, 22, 60, 42}.
core::rect<s32> lowered(const core::rect<s32>& r)
{
    return core::rect<s32>(r.UpperLeftCorner.X, r.UpperLeftCorner.Y + TITLE_BAR_ROOM, r.LowerRightCorner.X,
                           r.LowerRightCorner.Y + TITLE_BAR_ROOM);
}

// Each top item of the menu bar, and the entries of its drop-down.
struct MenuEntry
{
    const wchar_t* text;
    s32 commandId;
    bool checked;
};

// Null without a device as well, so one test of the result covers both cases.
IGUIEnvironment* guiOf(VuzDevice* device) { return device ? device->getGUIEnvironment() : nullptr; }

// Property names and choices carry their meaning in the first character: '$' asks for a combo box,
// '!' for a disabled control, and '*' marks the current choice. An empty name has no prefix.
bool startsWith(const core::stringw& name, wchar_t prefix) { return name.size() > 0 && name[0] == prefix; }

// The window, the menu bar and the tool window's extra reference.
void removeHeld(IGUIElement*& element)
{
    if (!element)
        return;
    // Unlinks the element from its parent first; the reference taken when it was built keeps it
    // alive until the drop.
    element->remove();
    element->drop();
    element = nullptr;
}

} // namespace

// The flags of m_keptVisible follow the order of GetElements. The fourth is the New window, which
// starts out hidden.
IGMEditor::IGMEditor()
    : m_device(nullptr), m_level(nullptr), m_initialised(false), m_shown(false), m_toolWindow(nullptr),
      m_actionWindow(nullptr), m_propertiesWindow(nullptr), m_newWindow(nullptr), m_propertyTabs(nullptr),
      m_standardTab(nullptr), m_customTab(nullptr), m_newChoice(nullptr), m_menuBar(nullptr),
      m_levelFileMenu(nullptr), m_layerViewItem(0), m_layerViewMenu(nullptr), m_currentObject(nullptr),
      m_toolMode(TOOL_NONE), m_actionMode(ACTION_NONE), m_keptVisible{true, true, true, false, true}
{
}

IGMEditor::~IGMEditor()
{
    // An editor that is hidden has already given the keys back in SetShown.
    if (m_shown)
        platform::DesktopTouch::Get().SetKeysToPlay(true);
    if (m_currentObject)
        m_currentObject->drop();
    // The rows hold bare pointers to widgets inside the windows, so they go before the windows do.
    m_properties.clear();
    RemoveElements();
}

// The order is part of the contract: SetShown pairs these elements by index with m_keptVisible.
// Entries are null before Init has built the windows.
void IGMEditor::GetElements(IGUIElement* elements[ELEMENT_COUNT]) const
{
    IGUIElement* const all[ELEMENT_COUNT] = {m_toolWindow, m_actionWindow, m_propertiesWindow, m_newWindow, m_menuBar};
    std::copy(std::begin(all), std::end(all), elements);
}

void IGMEditor::RemoveElements()
{
    // Every element was grabbed when built, so none is gone before now.
    IGUIElement* elements[ELEMENT_COUNT];
    GetElements(elements);
    for (IGUIElement*& element : elements)
        removeHeld(element);
    // The loop above cleared a local copy of the pointers, so the members have to be reset as
    // well.
    m_toolWindow = m_actionWindow = m_propertiesWindow = m_newWindow = nullptr;
    m_menuBar = nullptr;
    // Tabs, the combo box and the submenus are children of the elements just removed. The editor
    // took no reference to them, so they are forgotten and not dropped.
    m_propertyTabs = nullptr;
    m_standardTab = m_customTab = nullptr;
    m_newChoice = nullptr;
    m_levelFileMenu = m_layerViewMenu = nullptr;
}

// Ties the editor to a level and builds a fresh set of windows, whether or not there was one
// before. The shown state survives, the selection does not.
void IGMEditor::Init(VuzDevice* device, GSLevel* level)
{
    m_device = device;
    m_level = level;
    // A second call leaves no earlier set of windows to the environment.
    if (m_currentObject)
        m_currentObject->drop();
    m_currentObject = nullptr;
    // Has to come before RemoveElements, which takes away the widgets these rows point at.
    m_properties.set_used(0);
    RemoveElements();
    // Without a GUI the editor has no windows, and the methods that use them have to cope with
    // null members.
    if (!guiOf(device))
        return;
    CreateToolBar();
    CreatePropertiesWindow();
    CreateMenuBar();
    m_initialised = true;
    // Nothing draws them before the editor is shown: until then they take no input.
    const bool shown = m_shown;
    // SetShown does nothing when the state is unchanged. Pretending to be shown makes a hidden
    // editor really hide its new windows and note which of them were visible; for a shown editor
    // the call returns at once and the windows stay as built.
    m_shown = true;
    SetShown(shown);
}

// Shows or hides the whole editor while remembering the state of each window. A call that changes
// nothing has no effect, so the remembered states are not overwritten by a second hide.
void IGMEditor::SetShown(bool shown)
{
    if (shown == m_shown)
        return;
    m_shown = shown;
    // The keys that steer the hero type into the editor while it is shown.
    platform::DesktopTouch::Get().SetKeysToPlay(!shown);
    IGUIElement* elements[ELEMENT_COUNT];
    GetElements(elements);
    for (int i = 0; i < ELEMENT_COUNT; ++i) {
        if (!elements[i])
            continue;
        // Read before the element is hidden. A window closed through the View menu is noted as
        // hidden here and stays hidden when the editor comes back.
        if (!shown)
            m_keptVisible[i] = elements[i]->isVisible();
        elements[i]->setVisible(shown && m_keptVisible[i]);
    }
    IGUIEnvironment* gui = guiOf(m_device);
    IGUIElement* focus = gui ? gui->getFocus() : nullptr;
    // Otherwise an edit box that can no longer be seen would keep the keyboard focus.
    if (!shown && focus)
        gui->removeFocus(focus);
    // A box or a line point being dragged is let go.
    if (Physics* physics = shown ? nullptr : Physics::Instance())
        physics->m_editMode = Physics::EDIT_NONE;
}

// The screen as the GUI sees it. The driver reports the unturned window, so a quarter turn swaps
// the sides: 320 by 480 becomes 480 by 320. Without a driver the root element's size serves, and
// without a GUI the result is 0 by 0.
core::dimension2d<s32> IGMEditor::GetScreenSize() const
{
    IGUIEnvironment* gui = guiOf(m_device);
    video::IVideoDriver* driver = gui ? gui->getVideoDriver() : nullptr;
    if (!driver)
        return gui ? gui->getRootGUIElement()->getAbsolutePosition().getSize() : core::dimension2d<s32>(0, 0);
    core::dimension2d<s32> size = driver->getScreenSize();
    const video::E_ORTHO_ORIENTATION turn = driver->getOrthoOrientation();
    if (turn == video::EOO_90 || turn == video::EOO_MINUS_90)
        size = core::dimension2d<s32>(size.Height, size.Width);
    return size;
}

// Tells whether an event belongs to the editor's windows and not to the game. It decides from the
// focus for keys and from the element under the pointer for presses; a hidden editor owns nothing.
bool IGMEditor::OwnsInput(const SEvent& event) const
{
    IGUIEnvironment* gui = guiOf(m_device);
    if (!m_shown || !gui)
        return false;
    IGUIElement* root = gui->getRootGUIElement();
    if (event.eventType == EET_KEY_INPUT_EVENT) {
        // Only a row being typed into takes the keys: a focused button or
        // list leaves the game its development keys.
        const IGUIElement* focus = gui->getFocus();
        return focus && focus->getType() == EGUI_ELEMENT_EDIT_BOX;
    }
    if (event.eventType != EET_MOUSE_INPUT_EVENT)
        return false;
    // Releases and moves still reach the game, so no button stays held.
    const bool press = event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN || event.mouseEvent == EMIE_RMOUSE_PRESSED_DOWN ||
                       event.mouseEvent == EMIE_RMOUSE_LEFT_UP;
    if (!press)
        return false;
    const IGUIElement* hit = root->getElementFromPoint(core::position2d<s32>(event.mouseX, event.mouseY));
    // A hit on the root itself means that no window lies under the pointer, so the press is the
    // game's.
    return hit && hit != root;
}

// Adds a window that is not modal and takes the extra reference that removeHeld later drops. The
// GUI must exist; Init checks that before it builds anything.
IGUIWindow* IGMEditor::AddWindow(const core::rect<s32>& rectangle, const wchar_t* title, int id)
{
    IGUIWindow* window = guiOf(m_device)->addWindow(rectangle, false, title, nullptr, id);
    if (window)
        window->grab();
    return window;
}

void IGMEditor::CreateToolBar()
{
    IGUIEnvironment* gui = guiOf(m_device);
    struct ButtonRow
    {
        const wchar_t* text;
        core::rect<s32> rectangle;
        s32 id;
    };
    // The ids are neither in display order nor unique across the windows: 0 is Line here and Del
    // in the action window. Whoever handles a button also has to look at its parent window.
    static const ButtonRow TOOL_BUTTONS[] = {
        {L"Box", {5, 10, 60, 30}, 2},     {L"Trigger", {5, 30, 60, 50}, 1}, {L"Line", {5, 50, 60, 70}, 0},
        {L"Actor", {5, 70, 60, 90}, 3},   {L"Bonus", {5, 90, 60, 110}, 4},
    };
    static const ButtonRow ACTION_BUTTONS[] = {
        {L"Del", {5, 10, 60, 30}, 0}, {L"Move", {5, 30, 60, 50}, 2}, {L"Add", {5, 50, 60, 70}, 1}};

    const s32 toolTop = MENU_BAR_ROOM;
    m_toolWindow = AddWindow(core::rect<s32>(0, toolTop, TOOL_WINDOW_WIDTH, toolTop + TOOL_WINDOW_HEIGHT), L"Tools",
                             TOOL_WINDOW_ID);
    for (const ButtonRow& row : TOOL_BUTTONS)
        gui->addButton(lowered(row.rectangle), m_toolWindow, row.id, row.text)->setIsPushButton(true);
    // Stacked under the tool window, so a change to that window's height moves this one along.
    const s32 actionTop = toolTop + TOOL_WINDOW_HEIGHT + WINDOW_GAP;
    m_actionWindow = AddWindow(
        core::rect<s32>(0, actionTop, TOOL_WINDOW_WIDTH, actionTop + ACTION_WINDOW_HEIGHT), L"Tools", ACTION_WINDOW_ID);
    for (const ButtonRow& row : ACTION_BUTTONS)
        gui->addButton(lowered(row.rectangle), m_actionWindow, row.id, row.text)->setIsPushButton(true);
}

void IGMEditor::CreatePropertiesWindow()
{
    // Keeps a second call from building a second pair of windows; RemoveElements resets the
    // pointer to allow a rebuild.
    if (m_propertiesWindow)
        return;
    IGUIEnvironment* gui = guiOf(m_device);
    const core::dimension2d<s32> screen = GetScreenSize();
    const s32 right = screen.Width;
    // Starts in the lower right corner at its empty size. PlacePropertiesWindow moves it once an
    // object is picked.
    m_propertiesWindow = AddWindow(core::rect<s32>(right - PROPERTIES_WIDTH, screen.Height - EMPTY_PROPERTIES_HEIGHT,
                                                   right, screen.Height),
                                   L"Properties", PROPERTIES_WINDOW_ID);
    // The size is provisional; FitPropertyTabs stretches the control and both tabs to the rows
    // they hold.
    m_propertyTabs = gui->addTabControl(core::rect<s32>(0, 20, PROPERTY_TABS_WIDTH, 50), m_propertiesWindow, false,
                                        false, PROPERTY_TABS_ID);
    m_propertyTabs->setTabHeight(20);
    // Standard first, custom second. ClearPropertiesWindow adds them again in this order, which
    // keeps the index of the active tab meaningful.
    m_standardTab = m_propertyTabs->addTab(L"standard", -1);
    m_customTab = m_propertyTabs->addTab(L"custom", -1);

    m_newWindow = AddWindow(core::rect<s32>(right - NEW_WINDOW_WIDTH, MENU_BAR_ROOM, right,
                                            MENU_BAR_ROOM + NEW_WINDOW_HEIGHT),
                            L"New", NEW_WINDOW_ID);
    gui->addButton(core::rect<s32>(5, 140, 60, 160), m_newWindow, 0, L"OK");
    gui->addButton(core::rect<s32>(100, 140, 155, 160), m_newWindow, 1, L"CANCEL");
    gui->addButton(core::rect<s32>(2, 170, 155, 190), m_newWindow, 2, L"ADD MANY");
    m_newChoice = gui->addComboBox(core::rect<s32>(5, 25, 130, 40), m_newWindow, 1);
    // Matches the false that the constructor keeps for this window.
    m_newWindow->setVisible(false);
}

void IGMEditor::CreateMenuBar()
{
    // The load, which throws away unsaved trigger edits, stands apart from
    // the saves; a null text is a separator.
    static const MenuEntry FILE_ENTRIES[] = {{L"Return", CMD_RETURN, false},
                                             {nullptr, -1, false},
                                             {L"Load Triggers", CMD_LOAD_TRIGGERS, false},
                                             {nullptr, -1, false},
                                             {L"Save Triggers", CMD_SAVE_TRIGGERS, false},
                                             {L"Save Level Phy", CMD_SAVE_LEVEL_PHY, false},
                                             {L"Save Level Actor", CMD_SAVE_ACTORS, false}};
    static const MenuEntry VIEW_ENTRIES[] = {{L"Tool Window Visible", CMD_TOOL_WINDOW_VISIBLE, true},
                                             {L"Property Window Visible", CMD_PROPERTY_WINDOW_VISIBLE, true}};
    static const MenuEntry LEVEL_FILE_ENTRIES[] = {{L"Load Level Foreground", CMD_LOAD_FOREGROUND, false},
                                                   {L"Load Level PhyBox", CMD_LOAD_PHY, false},
                                                   {L"Load Level Actors", CMD_LOAD_ACTORS, false},
                                                   {L"Suspend Level Update", CMD_SUSPEND_UPDATE, false}};
    static const MenuEntry SAVE_ENTRIES[] = {{L"Save Current Level", CMD_SAVE_LEVEL, false}};

    IGUIEnvironment* gui = guiOf(m_device);
    m_menuBar = gui->addMenu(gui->getRootGUIElement(), -1);
    // The bar is not made by AddWindow, so it takes its extra reference here for removeHeld to
    // drop.
    m_menuBar->grab();
    // Adds an item with a drop-down and returns both its index and the menu, because Layer View
    // needs the two of them.
    auto addTop = [this](const wchar_t* text) {
        const u32 index = m_menuBar->addItem(text, -1, true, true, false);
        return std::make_pair(index, m_menuBar->getSubMenu(index));
    };
    auto addEntries = [](IGUIContextMenu* menu, const MenuEntry* entries, size_t count) {
        for (size_t i = 0; i < count; ++i)
            menu->addItem(entries[i].text, entries[i].commandId, true, false, entries[i].checked);
    };
    addEntries(addTop(L"File").second, FILE_ENTRIES, std::size(FILE_ENTRIES));
    addEntries(addTop(L"View").second, VIEW_ENTRIES, std::size(VIEW_ENTRIES));
    m_levelFileMenu = addTop(L"Level File").second;
    addEntries(m_levelFileMenu, LEVEL_FILE_ENTRIES, std::size(LEVEL_FILE_ENTRIES));
    IGUIContextMenu* levels = addTop(L"Level").second;
    // Each level as the level table has it: its number from 0, its name and title.
    const int levelCount = std::min(Game::m_totalLevelNumber, CMD_LOAD_LEVEL_LAST - CMD_LOAD_LEVEL_FIRST + 1);
    for (int index = 0; index < levelCount; ++index) {
        // Gives texts such as "3 name (title)". The brackets are left out for an empty title, and
        // the number stands alone while the level tables are absent.
        core::stringw text(index);
        if (Game::m_pAllLevelNames && Game::m_pAllLevelMenuTitles) {
            text += L" ";
            text += Game::GetLevelName(index);
            if (Game::m_pAllLevelMenuTitles[index].size() > 0)
                text += core::stringw(L" (") + Game::m_pAllLevelMenuTitles[index] + L")";
        }
        // The command id carries the level's index, which is found again by subtracting
        // CMD_LOAD_LEVEL_FIRST.
        levels->addItem(text.c_str(), CMD_LOAD_LEVEL_FIRST + index, true, false, false);
    }
    addEntries(addTop(L"Save Level").second, SAVE_ENTRIES, std::size(SAVE_ENTRIES));
    const auto layers = addTop(L"Layer View");
    // This menu gets no entries here; its place in the bar and the menu itself are remembered
    // instead.
    m_layerViewItem = static_cast<s32>(layers.first);
    m_layerViewMenu = layers.second;
}

// Appends the fixed rows for the object's kind, then one row for each attribute it carries. The
// two flags are reversed between the groups, which sends them to different tabs. A kind the switch
// does not know contributes its attributes alone.
void getObjectProperties(core::array<Property>& out, ObjectProxy* object)
{
    struct Row
    {
        const wchar_t* name;
        io::E_ATTRIBUTE_TYPE type;
    };
    // The names are keys as well as labels: FillRow passes them to the object's GetStringProp or
    // GetBoolProp, so changing a text here changes what is asked for.
    static const Row TRIGGER_ROWS[] = {{L"$Type", io::EAT_INT}, {L"Rect", io::EAT_POSITION2D},
                                       {L"ID", io::EAT_INT},    {L"Player Count", io::EAT_INT},
                                       {L"Easy", io::EAT_BOOL}, {L"Normal", io::EAT_BOOL},
                                       {L"Hard", io::EAT_BOOL}, {L"Original", io::EAT_BOOL}};
    static const Row TYPE_ROWS[] = {{L"$Type", io::EAT_INT}};
    // The colon in the last name is part of the key. Actors have no $Type row, so none of these
    // fixed rows is a combo box.
    static const Row ACTOR_ROWS[] = {{L"Player Count", io::EAT_INT}, {L"Easy", io::EAT_BOOL},
                                     {L"Normal", io::EAT_BOOL},      {L"Hard", io::EAT_BOOL},
                                     {L"Original", io::EAT_BOOL},    {L"Kill Me U Got Score:", io::EAT_INT}};
    const Row* rows = nullptr;
    size_t count = 0;
    switch (object->m_type) {
    case ObjectProxy::PROXY_TRIGGER:
        rows = TRIGGER_ROWS;
        count = std::size(TRIGGER_ROWS);
        break;
    case ObjectProxy::PROXY_ACTOR:
        rows = ACTOR_ROWS;
        count = std::size(ACTOR_ROWS);
        break;
    case ObjectProxy::PROXY_PHY_BOX:
    case ObjectProxy::PROXY_PHY_LINE:
    case 4: // pickup
        rows = TYPE_ROWS;
        count = std::size(TYPE_ROWS);
        break;
    default:
        break;
    }
    for (size_t i = 0; i < count; ++i)
        out.push_back(Property{rows[i].name, rows[i].type, false, true});
    io::CAttributes& attributes = object->m_attributes;
    for (u32 i = 0; i < attributes.getAttributeCount(); ++i) {
        const s32 index = static_cast<s32>(i);
        out.push_back(Property{core::stringw(attributes.getAttributeName(index)),
                               attributes.getAttributeType(index), true, false});
    }
}

// The rows for the selection; an empty list for null.
core::array<Property> getSelectionProperties(ObjectProxy* object)
{
    core::array<Property> list;
    if (object)
        getObjectProperties(list, object);
    return list;
}

void combineProperties(core::array<Property>&, const core::array<Property>&) {}

namespace {

// Rows that would run below the column's room start a column beside the
// last; with move, each row is moved there from the one column it was made
// in. The columns the tabs need, and their tallest column.
int arrangeRows(const std::vector<RowPlace>& places, core::array<CProperty>& rows, int room, int& tallest,
                bool move)
{
    // Tracks one tab. The cursor is where the next row goes in the current column, and made is
    // where CreateProperty put that row while all were in one column. Both start at 5, as the
    // cursors in CreateSelectedObjectProperties do; a different start would shift the rows.
    struct Column
    {
        int cursor = 5;
        int index = 0;
        int made = 5;
    } columns[2];
    tallest = 5;
    int most = 1;
    for (const RowPlace& place : places) {
        Column& column = columns[place.tab];
        // With room 60 and three rows of 25, the cursor goes 5, 30, 55; the third row would end at
        // 80 and opens a new column. The second test leaves a row taller than the room at the top
        // of its column, where a new column would not help.
        if (column.cursor + place.height > room && column.cursor > 5) {
            ++column.index;
            column.cursor = 5;
        }
        if (move) {
            // The move is relative to the place of creation. In the example above the third row
            // was made at 55 and belongs at 5, so it goes one column right and 50 up.
            const core::position2d<s32> by(column.index * IGMEditor::PROPERTY_COLUMN_WIDTH, column.cursor - column.made);
            for (IGUIElement* element : {rows[place.row].m_label, rows[place.row].m_control})
                if (element)
                    element->move(by);
        }
        column.made += place.height;
        column.cursor += place.height;
        tallest = std::max(tallest, column.cursor);
        // The tabs share one window, so the one with more columns decides its width.
        most = std::max(most, column.index + 1);
    }
    return most;
}

s32 propertiesWidth(int columns, bool scrolled)
{
    // The first column is part of the base width, so only further columns add to it.
    return IGMEditor::PROPERTIES_WIDTH + (columns - 1) * IGMEditor::PROPERTY_COLUMN_WIDTH +
           (scrolled ? IGMEditor::PROPERTY_SCROLL_BAR_WIDTH : 0);
}

} // namespace

// Rebuilds the Properties window for the current object: rows are created, columns counted, the
// window placed, the tabs fitted, scroll bars added if needed and the values filled in. Without a
// selection it leaves the window empty.
void IGMEditor::CreateSelectedObjectProperties()
{
    // Comes first, even when nothing is selected, so that no rows of the previous object remain.
    ClearPropertiesWindow();
    m_rowsScrolled[0] = m_rowsScrolled[1] = 0;
    if (!m_currentObject || !m_propertiesWindow)
        return;
    const core::array<Property> list = getSelectionProperties(m_currentObject);
    // Every row in one column per tab first; where it goes is settled below.
    std::vector<RowPlace> places;
    // Each tab stacks its rows on its own, beginning 5 pixels from the top.
    int cursor[2] = {5, 5};
    for (u32 i = 0; i < list.size(); ++i) {
        const Property& entry = list[i];
        const int tab = entry.m_standard ? 0 : 1;
        IGUIElement* parent = entry.m_standard ? m_standardTab : m_customTab;
        const int height = CreateProperty(m_currentObject, entry.m_name, entry.m_attributeType, 5, cursor[tab],
                                          entry.m_custom, parent);
        // CreateProperty has just appended its row, even for a type that gets no control, so the
        // last index is the right one.
        places.push_back(RowPlace{m_properties.size() - 1, tab, height});
        cursor[tab] += height;
    }

    // Beside the object, where the camera shows it: the point it was picked
    // by, and the area it covers.
    core::vector2df at(0.0f, 0.0f);
    core::rect<s32> object(0, 0, 0, 0);
    if (m_level) {
        const core::vector3df position = m_currentObject->GetPosition();
        at = m_level->m_camera.GetPointerPosition(core::vector2df(position.X, position.Y));
        const core::position2d<s32> point(core::truncateSaturated<s32>(at.X), core::truncateSaturated<s32>(at.Y));
        // Begins as the picked point alone and stays so when the object reports no bounds.
        object = core::rect<s32>(point, point);
        core::rect<f32> bounds;
        if (m_currentObject->GetBounds(bounds)) {
            for (const core::position2d<f32>& corner : {bounds.UpperLeftCorner, bounds.LowerRightCorner}) {
                const core::vector2df shown = m_level->m_camera.GetPointerPosition(core::vector2df(corner.X, corner.Y));
                const s32 cx = core::truncateSaturated<s32>(shown.X);
                const s32 cy = core::truncateSaturated<s32>(shown.Y);
                // Each corner is tried against all four sides, so it does not matter which one
                // ends up left or on top on the screen. Point (100, 80) with corners (90, 120) and
                // (140, 60) gives 90 to 140 across and 60 to 120 down.
                object.UpperLeftCorner.X = std::min(object.UpperLeftCorner.X, cx);
                object.UpperLeftCorner.Y = std::min(object.UpperLeftCorner.Y, cy);
                object.LowerRightCorner.X = std::max(object.LowerRightCorner.X, cx);
                object.LowerRightCorner.Y = std::max(object.LowerRightCorner.Y, cy);
            }
        }
    }
    const core::dimension2d<s32> screen = GetScreenSize();
    const s32 rowsRoom = std::max<s32>(screen.Height - MENU_BAR_ROOM - PROPERTIES_FRAME_HEIGHT, 0);
    // As many columns as the screen's height needs, where they fit beside
    // the object; else as many as fit on the roomier side, their rows
    // scrolled.
    int tallest = 5;
    // Counts the columns without moving anything.
    int columns = arrangeRows(places, m_properties, rowsRoom, tallest, false);
    // The wider of the two sides. On a screen 480 wide with an object from 200 to 260 and a gap of
    // 16, the right side has 204 and the left 184, so the room is 204.
    const s32 room = std::max(screen.Width - (object.LowerRightCorner.X + BESIDE_GAP),
                              object.UpperLeftCorner.X - BESIDE_GAP);
    // One column too wide for either side (an object as wide as the screen)
    // goes as near as fits.
    const bool scrolled = columns > 1 && propertiesWidth(columns, false) > room;
    int columnRoom = rowsRoom;
    if (scrolled) {
        // Starts at one column even if that is too wide, and ends at least one short of the number
        // needed. That shortage is why the rows have to scroll.
        int fit = 1;
        while (fit + 1 < columns && propertiesWidth(fit + 1, true) <= room)
            ++fit;
        // The loop below raises the column height in steps of 5 until the rows fit in this many
        // columns. It ends because a tall enough column takes all rows of a tab.
        columns = fit;
        // The shortest columns that hold every row in that many.
        while (arrangeRows(places, m_properties, columnRoom, tallest, false) > columns)
            columnRoom += 5;
    }
    // The one pass that moves the rows. The moves are relative, so a second one would shift them
    // again.
    arrangeRows(places, m_properties, columnRoom, tallest, true);
    // What is on show never exceeds the room, however tall the scrolled columns are; 5 is the
    // least, for a screen without any room.
    const int rowsHeight = std::min(tallest, std::max(rowsRoom, 5));
    // The window is placed before the tabs are fitted, and both before the scroll bars, which are
    // measured from the final rectangles.
    PlacePropertiesWindow(object, core::truncateSaturated<s32>(at.Y), propertiesWidth(columns, scrolled),
                          rowsHeight + PROPERTIES_FRAME_HEIGHT);
    const s32 tabsWidth = PROPERTY_TABS_WIDTH + (columns - 1) * PROPERTY_COLUMN_WIDTH +
                          (scrolled ? PROPERTY_SCROLL_BAR_WIDTH : 0);
    FitPropertyTabs(tabsWidth, rowsHeight + PROPERTIES_FRAME_HEIGHT);
    if (scrolled)
        AddRowScrollBars(places, rowsHeight);

    // Last, since it needs the finished controls.
    UpdateProperties();
}

// Adds a scroll bar to each tab whose rows reach below the visible part. Rows and tabs must
// already have their final places.
void IGMEditor::AddRowScrollBars(const std::vector<RowPlace>& places, s32 shownHeight)
{
    IGUIEnvironment* gui = guiOf(m_device);
    IGUITab* tabs[2] = {m_standardTab, m_customTab};
    for (int t = 0; t < 2; ++t) {
        // How far the tab's rows reach below the part on show.
        s32 bottom = 0;
        for (const RowPlace& place : places)
            if (place.tab == t)
                for (IGUIElement* element : {m_properties[place.row].m_label, m_properties[place.row].m_control})
                    if (element)
                        bottom = std::max(bottom, element->getRelativePosition().LowerRightCorner.Y);
        const core::rect<s32> tab = tabs[t]->getAbsolutePosition();
        // The tab may reach below the window, so the nearer of the two edges counts. A tab
        // starting at 100 and 200 high in a window that ends at 280 shows 180, less 2 for the
        // edge: 178.
        const s32 shown = std::min(tab.getHeight(), m_propertiesWindow->getAbsolutePosition().LowerRightCorner.Y -
                                                        tab.UpperLeftCorner.Y) - 2;
        if (bottom + 5 <= shown)
            continue;
        const s32 right = tab.getWidth() - 1;
        IGUIScrollBar* bar = gui->addScrollBar(
            false, core::rect<s32>(right - PROPERTY_SCROLL_BAR_WIDTH, 0, right, std::max<s32>(shown, 0)), tabs[t],
            PROPERTY_SCROLL_BAR_ID);
        // The distance that is out of sight, plus a margin of 5: rows ending at 300 with 178 on
        // show give 127.
        bar->setMax(bottom + 5 - shown);
        // The height of a one-line row with its gap. The large step is a page less one such row,
        // so that a row stays in view between pages.
        bar->setSmallStep(25);
        bar->setLargeStep(std::max<s32>(shownHeight - 25, 25));
    }
}

// Moves the rows of one tab to match its scroll bar. Returns false for a caller that is null, is
// no scroll bar or does not sit directly in one of the two tabs.
bool IGMEditor::ScrollRows(IGUIElement* caller)
{
    IGUIElement* tab = caller ? caller->getParent() : nullptr;
    const int t = tab && tab == m_standardTab ? 0 : (tab && tab == m_customTab ? 1 : -1);
    if (t < 0 || caller->getType() != EGUI_ELEMENT_SCROLL_BAR)
        return false;
    const s32 pos = static_cast<IGUIScrollBar*>(caller)->getPos();
    // The difference to the last position, as move is relative: going from 30 to 50 lifts the rows
    // by 20, and returning to 0 restores them.
    const core::position2d<s32> by(0, m_rowsScrolled[t] - pos);
    // The bar is not among the rows, so it stays put although it shares their parent.
    for (u32 i = 0; i < m_properties.size(); ++i)
        for (IGUIElement* element : {m_properties[i].m_label, m_properties[i].m_control})
            if (element && element->getParent() == tab)
                element->move(by);
    m_rowsScrolled[t] = pos;
    return true;
}

// Chooses the side of the object and keeps the window on the screen; y is the height of the picked
// point, and the window starts a little above it.
void IGMEditor::PlacePropertiesWindow(const core::rect<s32>& object, s32 y, s32 width, s32 height)
{
    const core::dimension2d<s32> screen = GetScreenSize();
    // Right of the object where it fits, else left of it, else on the
    // roomier side; on the screen in any case.
    const s32 rightRoom = screen.Width - (object.LowerRightCorner.X + BESIDE_GAP);
    const s32 leftRoom = object.UpperLeftCorner.X - BESIDE_GAP;
    // On a screen 480 wide with an object from 300 to 340, a window of 210 finds 124 to the right
    // and 284 to the left, so it opens at 300 - 16 - 210 = 74.
    s32 left = object.LowerRightCorner.X + BESIDE_GAP;
    if (width > rightRoom && (width <= leftRoom || leftRoom > rightRoom))
        left = object.UpperLeftCorner.X - BESIDE_GAP - width;
    // The limit at 0 is applied last, so a window wider than the screen keeps its left edge
    // visible. The next line favours the room under the menu bar in the same way.
    left = std::max(0, std::min(left, screen.Width - width));
    const s32 top = std::max(MENU_BAR_ROOM, std::min(y - BESIDE_GAP, screen.Height - height));
    m_propertiesWindow->setRelativePosition(core::rect<s32>(left, top, left + width, top + height));
    m_propertiesWindow->updateAbsolutePosition();
    // Over the other windows, where it was picked for.
    if (IGUIElement* parent = m_propertiesWindow->getParent())
        parent->bringToFront(m_propertiesWindow);
}

// Despite their names, the arguments are a width and a height added to each element's own corner.
// The control goes first because the tabs lie inside it. The height passed is the window's, and
// the control starts lower, so it reaches past the window's bottom edge; AddRowScrollBars allows
// for that.
void IGMEditor::FitPropertyTabs(s32 right, s32 bottom)
{
    IGUIElement* inner[] = {m_propertyTabs, m_standardTab, m_customTab};
    for (IGUIElement* element : inner) {
        core::rect<s32> r = element->getRelativePosition();
        r.LowerRightCorner.X = r.UpperLeftCorner.X + right;
        r.LowerRightCorner.Y = r.UpperLeftCorner.Y + bottom;
        element->setRelativePosition(r);
        element->updateAbsolutePosition();
    }
}

// Empties the window by replacing both tabs, which takes the row widgets and scroll bars inside
// them along, and returns it to its empty size.
void IGMEditor::ClearPropertiesWindow()
{
    // The rows point at widgets that disappear with the tabs below, so they are forgotten first.
    m_properties.set_used(0);
    if (!m_propertyTabs)
        return;
    // Remembered because the tabs are about to be replaced; the same tab then stays open from one
    // picked object to the next.
    const s32 active = m_propertyTabs->getActiveTab();
    m_standardTab->remove();
    m_customTab->remove();
    m_standardTab = m_propertyTabs->addTab(L"standard", -1);
    m_customTab = m_propertyTabs->addTab(L"custom", -1);
    m_propertyTabs->setActiveTab(active);
    // One column again, where the window stands.
    core::rect<s32> window = m_propertiesWindow->getRelativePosition();
    // The upper left corner stays where it is; only the size goes back.
    window.LowerRightCorner.X = window.UpperLeftCorner.X + PROPERTIES_WIDTH;
    window.LowerRightCorner.Y = window.UpperLeftCorner.Y + EMPTY_PROPERTIES_HEIGHT;
    m_propertiesWindow->setRelativePosition(window);
    m_propertiesWindow->updateAbsolutePosition();
    core::rect<s32> tabs = m_propertyTabs->getRelativePosition();
    tabs.LowerRightCorner.X = tabs.UpperLeftCorner.X + PROPERTY_TABS_WIDTH;
    m_propertyTabs->setRelativePosition(tabs);
    m_propertyTabs->updateAbsolutePosition();
}

// Makes the label and control for one property at x, y, records them as a row and returns the
// height used, with a gap of 5. The values come later from FillRow, so the object is not needed
// here.
int IGMEditor::CreateProperty(ObjectProxy*, core::stringw name, io::E_ATTRIBUTE_TYPE type, int x, int y,
                              bool custom, IGUIElement* parent)
{
    IGUIEnvironment* gui = guiOf(m_device);
    // The marker is cut from the label alone. The row keeps the full name, which FillRow needs
    // both for the lookup and to recognise the kind of control.
    core::stringw label = startsWith(name, L'!') ? name.subString(1, name.size() - 1) : name;
    IGUIElement* control = nullptr;
    IGUIElement* labelText = nullptr;
    int height = 0;
    auto addLabel = [&](s32 width) {
        labelText = gui->addStaticText(label.c_str(), core::rect<s32>(x, y, x + width, y + 20), false, false, parent,
                                       1, false);
    };
    auto addEditBox = [&](const core::rect<s32>& r) { control = gui->addEditBox(L"", r, true, parent, 1); };
    switch (type) {
    case io::EAT_INT:
        // A choice from a list: the label takes a line of its own with the combo box under it, 45
        // pixels in all with the gap.
        if (startsWith(name, L'$')) {
            label = name.subString(1, name.size() - 1);
            addLabel(190);
            control = gui->addComboBox(core::rect<s32>(x, y + 15, x + 190, y + 35), parent, 0);
            height = 40;
            break;
        }
        // A plain whole number is edited like a float, in a box beside its label.
        [[fallthrough]];
    case io::EAT_FLOAT:
        addLabel(100);
        addEditBox(core::rect<s32>(x + 100, y, x + 190, y + 20));
        height = 20;
        break;
    case io::EAT_BOOL:
        addLabel(100);
        control = gui->addCheckBox(false, core::rect<s32>(x + 170, y, x + 190, y + 20), parent, 1, nullptr);
        height = 20;
        break;
    case io::EAT_STRING:
    case io::EAT_COLOR:
    case io::EAT_COLORF:
    case io::EAT_VECTOR3D:
    case io::EAT_POSITION2D:
    case io::EAT_RECT:
        // Longer values get the full width under the label, so the row takes 40 pixels with the
        // gap instead of 25.
        addLabel(190);
        addEditBox(core::rect<s32>(x, y + 15, x + 190, y + 35));
        height = 35;
        break;
    // Other types get neither label nor control, yet still a row and the gap of 5, which keeps the
    // indexes in RowPlace right.
    default:
        break;
    }
    if (control && startsWith(name, L'!'))
        control->setEnabled(false);
    m_properties.push_back(CProperty{control, labelText, type, name, custom});
    return height + 5;
}

bool IGMEditor::GetBoolProp(ObjectProxy* object, const CProperty& row)
{
    // The object's flag now, not the attribute as it was when picked.
    return object->GetBoolProp(row.m_name);
}

// Fills all rows regardless of focus, which suits rows that have just been made; RefreshProperties
// is the gentler variant for rows in use.
void IGMEditor::UpdateProperties()
{
    if (!m_currentObject)
        return;
    for (u32 i = 0; i < m_properties.size(); ++i)
        FillRow(m_properties[i]);
}

void IGMEditor::RefreshProperties()
{
    // Comes before the rows are touched: if the object has left the level, this drops the
    // selection and empties m_properties.
    if (!GetLiveSelection())
        return;
    IGUIEnvironment* gui = guiOf(m_device);
    const IGUIElement* focus = gui ? gui->getFocus() : nullptr;
    for (u32 i = 0; i < m_properties.size(); ++i) {
        const CProperty& row = m_properties[i];
        // What is being typed or chosen stays until it is committed.
        bool focused = false;
        // Climbs from the focused element through its parents, so a focused part inside a control,
        // such as an open list, also counts as that control.
        for (const IGUIElement* e = focus; e && !focused; e = e->getParent())
            focused = row.m_control && e == row.m_control;
        if (!focused)
            FillRow(row);
    }
}

// Copies one property from the current object into its control. The name's prefix and the type
// pick the branch, and they must match what CreateProperty built, since the casts are unchecked.
void IGMEditor::FillRow(const CProperty& row)
{
    // Each element is set only when its value differs: a row refreshed every
    // frame keeps its caret and its open list.
    if (!startsWith(row.m_name, L'$')) {
        if (row.m_attributeType == io::EAT_BOOL) {
            IGUICheckBox* box = static_cast<IGUICheckBox*>(row.m_control);
            const bool value = GetBoolProp(m_currentObject, row);
            if (box && box->isChecked() != value)
                box->setChecked(value);
        } else {
            const core::array<core::stringw> text = m_currentObject->GetStringProp(row.m_name);
            // An object that returns no text for this name leaves the control as it is.
            if (row.m_control && text.size() > 0 && text[0] != row.m_control->getText())
                row.m_control->setText(text[0].c_str());
        }
    } else if (row.m_attributeType == io::EAT_INT && row.m_control) {
        IGUIComboBox* box = static_cast<IGUIComboBox*>(row.m_control);
        const core::array<core::stringw> choices = m_currentObject->GetStringProp(row.m_name);
        core::array<core::stringw> items;
        // Stays -1, which selects nothing, when no choice carries the star.
        s32 selected = -1;
        for (u32 c = 0; c < choices.size(); ++c) {
            // The choices "Box" and "*Line" become the items Box and Line, with index 1 selected.
            const bool current = startsWith(choices[c], L'*');
            items.push_back(current ? choices[c].subString(1, choices[c].size() - 1) : choices[c]);
            if (current)
                selected = static_cast<s32>(c);
        }
        // The list is rebuilt only if the number of items or one of their texts differs.
        bool same = box->getItemCount() == items.size();
        for (u32 c = 0; same && c < items.size(); ++c)
            same = items[c] == box->getItem(c);
        if (!same) {
            box->clear();
            for (u32 c = 0; c < items.size(); ++c)
                box->addItem(items[c].c_str());
        }
        // A rebuilt list needs its selection set again even where the index is unchanged.
        if (!same || box->getSelected() != selected)
            box->setSelected(selected);
    }
    if (row.m_label)
        static_cast<IGUIStaticText*>(row.m_label)->setOverrideColor(video::SColor(0xFF000000));
}

IGMEditor* GetIGMEditor() { return g_editor; }

void ReleaseIGMEditor() { SAFE_DELETE(g_editor); }

namespace {

// Entering a level reuses an editor that still exists; Init then replaces its windows.
void editLevel(GSLevel* level)
{
    if (!g_editor)
        g_editor = new IGMEditor();
    g_editor->Init(Root::GetSingleton()->m_device, level);
}

// Asks about one particular level: an editor that is hidden or holds another level does not count.
bool isEditing(const GSLevel* level) { return g_editor && g_editor->IsShown() && g_editor->m_level == level; }

const CActor* selectedActor()
{
    // Without an editor or a selection the cast is given null and yields null, as it does for a
    // selection that is not an actor.
    const auto* selection = dynamic_cast<const ActorObjectProxy*>(g_editor ? g_editor->m_currentObject : nullptr);
    return selection ? selection->m_actor : nullptr;
}

// Only the actor tool drags actors and spawn points; the other tools' presses
// place or pick their own objects.
bool pointerMovesActors(const GSLevel* level)
{
    return isEditing(level) && g_editor->m_toolMode == IGMEditor::TOOL_ACTOR;
}

} // namespace

// Connects the level code to the editor through function pointers, or clears all five. Clearing
// them does not delete an editor that exists; that is left to ReleaseIGMEditor.
void InstallIGMEditorHooks(bool installed)
{
    LevelEditorHooks::OnLevelEnter = installed ? editLevel : nullptr;
    LevelEditorHooks::OnLevelExit = installed ? ReleaseIGMEditor : nullptr;
    LevelEditorHooks::IsEditing = installed ? isEditing : nullptr;
    LevelEditorHooks::SelectedActor = installed ? selectedActor : nullptr;
    LevelEditorHooks::PointerMovesActors = installed ? pointerMovesActors : nullptr;
}

// Gives up the editor's reference to the object and empties the Properties window with it, so that
// no row outlives the selection it describes.
void IGMEditor::DropSelection()
{
    if (m_currentObject)
        m_currentObject->drop();
    m_currentObject = nullptr;
    ClearPropertiesWindow();
}

// The selection if its object is still in the level, else null after dropping it. Actors and
// triggers are looked up in the level's lists; other kinds are taken as present. Callers must
// expect the rows to be gone afterwards.
ObjectProxy* IGMEditor::GetLiveSelection()
{
    if (!m_currentObject)
        return nullptr;
    // The proxies borrow what they show: an actor or a trigger may have left
    // the level since it was picked.
    bool alive = true;
    if (const auto* actor = dynamic_cast<const ActorObjectProxy*>(m_currentObject))
        alive = m_level && m_level->m_actors.linear_search(actor->m_actor) >= 0;
    else if (const auto* trigger = dynamic_cast<const TriggerObjectProxy*>(m_currentObject))
        alive = m_level && m_level->m_triggers.linear_search(trigger->m_trigger) >= 0;
    // Clears m_currentObject too, so the return below yields null.
    if (!alive)
        DropSelection();
    return m_currentObject;
}
