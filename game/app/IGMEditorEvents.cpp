/*
 * Turns engine events into edits of the running level: released keys show the editor or toggle the
 * level's edit mode, mouse presses apply the current action at the pointer, and GUI events run
 * menu commands, switch tools or change a property. Two members steer this: m_toolMode says which
 * kind of object is worked on, m_actionMode what a press does to it. Adding takes several events,
 * as a press stores creationTriggerPos and offers a list, and a later button makes the object
 * there. The selection is a proxy held in m_currentObject, which has to go when the object behind
 * it is deleted or replaced.
 */
#include "app/IGMEditor.h"

#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTreasureBox.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/framework/triggers/CTriggerCheckPoint.h"
#include "ai/framework/triggers/CTriggerClimbUp.h"
#include "ai/framework/triggers/CTriggerFlyingCow.h"
#include "ai/framework/triggers/CTriggerLevelEnd.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "ai/framework/triggers/CTriggerRollUp.h"
#include "ai/framework/triggers/CTriggerSuperJump.h"
#include "ai/framework/triggers/CTriggerSwing.h"
#include "ai/framework/triggers/CTriggerTransfer.h"
#include "ai/framework/triggers/CTriggerVehicleExit.h"
#include "ai/framework/CActor.h"
#include "app/ActorClassNames.h"
#include "app/ActorObjectProxy.h"
#include "app/BonusObjectProxy.h"
#include "app/PhyBoxObjectProxy.h"
#include "app/PhyLineObjectProxy.h"
#include "app/TriggerObjectProxy.h"
#include "common/base/LoadFault.h"
#include "common/runtime/Root.h"
#include "core/SEvent.h"
#include "core/os.h"
#include "device/VuzDevice.h"
#include "gui/EGUIEventKind.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFileOpenDialog.h"
#include "gui/IGUIWindow.h"
#include "states/BonusManager.h"
#include "states/GSLevel.h"
#include "states/Game.h"
#include "video/IVideoDriver.h"
#include "video/SMaterial.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

using namespace vuz;
using namespace vuz::gui;

namespace {

constexpr s32 KEY_SHOW = 0x71;
constexpr s32 KEY_SUSPEND = 0x72;
// The mouse record's wheel word that marks a press the editor leaves alone.
constexpr s32 WHEEL_SKIP = 5;
// The tool buttons have the IDs 0 to 4, and ToolWindowButton both loops over that range and
// switches on it. A new tool needs the count, a case there and a button with the next ID.
constexpr int TOOL_BUTTON_COUNT = 5;
constexpr int ACTION_BUTTON_COUNT = 3;
// An actor record of the level files, and the values of its last two words
// that tell an editor-placed actor (one, or one of many).
constexpr int ACTOR_RECORD_WORDS = 128;
constexpr s16 PLACED_ONE = 11;
constexpr s16 PLACED_MANY = 67;
// The drag state in which the level moves actors for the editor.
constexpr int DRAG_MOVE_ACTORS = 2;
// The layer entries the "Layer View" drop-down can hold.
constexpr int MAX_LAYER_ENTRIES = 1000;

// IDs of the buttons in the New window. CreateTrigger, CreateActor, CreateBonus and CancelNew
// compare them with the ID of the clicked button, so the window has to be built with the same
// numbers.
enum NEW_BUTTON
{
    NEW_OK = 0,
    NEW_CANCEL = 1,
    NEW_ADD_MANY = 2,
};

// Takes the first four bytes of event.wheel as an integer, bit for bit. A cast would convert the
// value if the field is not an integer, and the comparison with WHEEL_SKIP would then test
// something else.
s32 wheelWord(const SEvent& event)
{
    s32 word;
    std::memcpy(&word, &event.wheel, sizeof(word));
    return word;
}

// Maps the text picked in the New window to a new trigger, which the caller owns. The match is
// exact, case and spaces included, so a name offered by TriggerObjectProxy::GetStringType has to
// be spelled the same here. Any other text gives nullptr, and CreateTrigger then adds nothing.
CTrigger* makeTrigger(const core::stringw& kind)
{
    if (kind == L"Climb")
        return new CTriggerClimbUp();
    if (kind == L"CameraLock") {
        // The one kind that is set up beyond its constructor: it starts as an upward lock of the
        // blocker type.
        CTriggerCameraLock* lock = new CTriggerCameraLock();
        lock->SetLockDirection(LOCK_CAMERA_UP);
        lock->SetLockType(LOCK_CAMERA_BLOCKER);
        return lock;
    }
    if (kind == L"Transfer")
        return new CTriggerTransfer();
    if (kind == L"Swing")
        return new CTriggerSwing();
    if (kind == L"Boss")
        return new CTriggerBoss();
    if (kind == L"Super Jump")
        return new CTriggerSuperJump();
    if (kind == L"Vehicle Exit")
        return new CTriggerVehicleExit();
    if (kind == L"Check Point")
        return new CTriggerCheckPoint();
    if (kind == L"Roll Up")
        return new CTriggerRollUp();
    if (kind == L"Position")
        return new CTriggerPosition();
    if (kind == L"TreasureBox")
        return new CTreasureBox();
    if (kind == L"Level End")
        return new CTriggerLevelEnd();
    if (kind == L"Flying Cow")
        return new CTriggerFlyingCow();
    return nullptr;
}

} // namespace

core::stringc IGMEditor::ChosenPath(const wchar_t* name)
{
    core::stringc path;
    for (const wchar_t* c = name; c && *c; ++c)
        path.append(*c == L'\\' ? '/' : static_cast<char>(*c));
    return path;
}

bool IGMEditor::OnEvent(const SEvent& event)
{
    switch (event.eventType) {
    case EET_KEY_INPUT_EVENT:
        // Keys act on release; the press itself is reported as unhandled.
        return event.pressedDown ? false : OnKeyUp(event.keyCode);
    case EET_MOUSE_INPUT_EVENT:
        return OnMouse(event);
    case EET_GUI_EVENT:
        return OnGuiEvent(event);
    default:
        // Log text and activation records share the GUI record's words: read
        // as GUI events they would name elements that do not exist.
        return false;
    }
}

bool IGMEditor::OnKeyUp(s32 keyCode)
{
    if (keyCode == KEY_SHOW) {
        SetShown(!m_shown);
        // Hiding the editor with the key also takes the level out of edit mode; showing it leaves
        // that mode as it was.
        if (!m_shown && m_level)
            m_level->m_bEditMode = false;
        return true;
    }
    if (keyCode != KEY_SUSPEND)
        return false;
    if (!m_levelFileMenu)
        return true;
    // ToggleSuspendUpdate wants a position in the menu, not a command, so the entry is looked up
    // by its command ID. That keeps the key working if the menu is reordered.
    u32 entry = 0;
    for (u32 i = 0; i < m_levelFileMenu->getItemCount(); ++i)
        if (m_levelFileMenu->getItemCommandId(i) == CMD_SUSPEND_UPDATE) {
            entry = i;
            break;
        }
    ToggleSuspendUpdate(m_levelFileMenu, entry);
    return true;
}

// The check mark is the state that gets flipped: the new value is the opposite of the mark, and it
// is written both to the mark and to m_bEditMode so that the two agree. Without a level only the
// mark changes.
void IGMEditor::ToggleSuspendUpdate(IGUIContextMenu* menu, u32 entry)
{
    if (entry >= menu->getItemCount())
        return;
    const bool suspended = !menu->isItemChecked(entry);
    menu->setItemChecked(entry, suspended);
    if (!m_level)
        return;
    m_level->m_bEditMode = suspended;
    // A drag state other than DRAG_MOVE_ACTORS is ended by the toggle. The actor move mode stays,
    // because it was chosen in the action window and lasts until another action is picked.
    if (m_level->m_editDrag != DRAG_MOVE_ACTORS)
        m_level->m_editDrag = 0;
}

// Reports each mouse event as unhandled, even one it acted on. The selection is rebuilt from what
// the level or the physics has picked at that moment, and a press acts only while an action is
// chosen.
bool IGMEditor::OnMouse(const SEvent& event)
{
    if (event.mouseEvent == 4) {
        SelectObject(GetCurrentObject());
        return false;
    }
    if (m_actionMode != ACTION_NONE && event.mouseEvent == EMIE_LMOUSE_PRESSED_DOWN && wheelWord(event) != WHEEL_SKIP)
        DoMouseClick(event);
    return false;
}

// Takes over the caller's reference to the proxy and gives up the one held before. A null object
// means that nothing is picked: the action mode ends, its buttons are released and the property
// rows are cleared.
void IGMEditor::SelectObject(ObjectProxy* object)
{
    if (m_currentObject)
        m_currentObject->drop();
    m_currentObject = object;
    if (m_currentObject) {
        CreateSelectedObjectProperties();
        return;
    }
    m_actionMode = ACTION_NONE;
    // An event without a caller makes ActionWindowButton release its buttons and zero m_editDrag,
    // then return before it chooses a new mode.
    SEvent release{};
    release.eventType = EET_GUI_EVENT;
    release.GUIEvent.caller = nullptr;
    ActionWindowButton(release);
    ClearPropertiesWindow();
}

// Routes a GUI event by its kind, and a button click further by the ID of the window that holds
// the button. Button IDs are reused between windows, as 0 is a tool, the delete action and the OK
// button, so the parent has to be checked first.
bool IGMEditor::OnGuiEvent(const SEvent& event)
{
    IGUIElement* caller = event.GUIEvent.caller;
    switch (event.GUIEvent.kind) {
    case EGUI_EVENT_ELEMENT_CLOSED:
        // The window is hidden and the event reported as handled. The menu commands for the tool
        // and property windows bring a window back with setVisible alone, so it has to go on
        // existing.
        if (caller)
            caller->setVisible(false);
        return true;
    case EGUI_EVENT_BUTTON_CLICKED: {
        IGUIElement* parent = caller ? caller->getParent() : nullptr;
        switch (parent ? parent->getID() : -1) {
        case ACTION_WINDOW_ID:
            return ActionWindowButton(event);
        case NEW_WINDOW_ID:
            // The New window is shared by three tools, and the current tool decides how its choice
            // is read. The other tools have nothing to create from it.
            if (m_toolMode == TOOL_TRIGGER)
                return CreateTrigger(event);
            if (m_toolMode == TOOL_ACTOR)
                return CreateActor(event);
            if (m_toolMode == TOOL_PICKUP)
                return CreateBonus(event);
            return false;
        case TOOL_WINDOW_ID:
            return ToolWindowButton(event);
        default:
            return false;
        }
    }
    case EGUI_EVENT_CHECK_BOX_CHANGED:
        return PropertyCheckBoxChanged(event);
    case EGUI_EVENT_FILE_SELECTED:
        OnFileSelected(event);
        return true;
    case EGUI_EVENT_EDIT_BOX_ENTER:
        return PropertyEditBoxEnter(event);
    case EGUI_EVENT_MENU_ITEM_SELECTED:
        RunMenuCommand(static_cast<IGUIContextMenu*>(caller));
        return true;
    case EGUI_EVENT_SCROLL_BAR_CHANGED:
        if (ScrollRows(caller))
            return true;
        RefreshLayerViewMenu();
        return false;
    case EGUI_EVENT_COMBO_BOX_CHANGED:
        if (!caller)
            return false;
        // ID 0 marks a combo box in the property rows. ID 1 is reported as handled without further
        // work, since that choice is read only when a button is clicked or the level is pressed.
        if (caller->getID() == 0)
            return PropertyComboBoxChanged(event);
        return caller->getID() == 1;
    default:
        RefreshLayerViewMenu();
        return false;
    }
}

// Rebuilds the drop-down only when its entry count differs from the level's layer count, so
// calling it on many unrelated GUI events costs little. With 4 layers and 4 entries it returns at
// once; after a level with 6 layers is loaded, it makes 6 new entries with marks read from the
// level.
void IGMEditor::RefreshLayerViewMenu()
{
    if (!m_layerViewMenu || !m_level)
        return;
    const int layers = std::min(m_level->GetForgroundLayerNum(), MAX_LAYER_ENTRIES);
    if (static_cast<int>(m_layerViewMenu->getItemCount()) == layers)
        return;
    m_layerViewMenu->removeAllItems();
    for (int i = 0; i < layers; ++i) {
        wchar_t text[100];
        std::swprintf(text, std::size(text), L"Layer View %d", i);
        // The command carries the layer number: entry 3 gets CMD_LAYER_VIEW_FIRST + 3, and
        // RunMenuCommand subtracts the base to get the layer back.
        m_layerViewMenu->addItem(text, CMD_LAYER_VIEW_FIRST + i, true, false,
                                 m_level->GetForgroundLayerViewStatus(i));
    }
}

// A file the maintainer chose that the level cannot take: one line on
// standard error, where the engine's silent log is not read, and in the log.
void IGMEditor::RefuseLoad(unsigned faultMark, const char* path)
{
    const std::string line = "editor: " + LoadFault::Of(faultMark, path) + "; not loaded, the level is kept";
    std::fprintf(stderr, "%s\n", line.c_str());
    os::Printer::log(line.c_str(), ELL_ERROR);
}

// The dialog's ID says what the file is for, and it was set by RunMenuCommand through
// OpenFileDialog: 0 is the background, 1 the physics ground, 3 the actors. The numbers in both
// places have to stay in step.
void IGMEditor::OnFileSelected(const SEvent& event)
{
    IGUIElement* caller = event.GUIEvent.caller;
    if (!caller)
        return;
    const core::stringc path = ChosenPath(static_cast<IGUIFileOpenDialog*>(caller)->getFileName());
    // Each load reads and checks the whole file before it replaces anything.
    const unsigned faultMark = LoadFault::Mark();
    // Stays true when there is no level, no physics or no matching ID, so a load that was never
    // tried prints no refusal.
    bool loaded = true;
    switch (caller->getID()) {
    case 0:
        if (m_level)
            loaded = m_level->LoadLevelBackground_editor(path.c_str()) != 0;
        break;
    case 1:
        if (Physics* physics = Physics::Instance()) {
            loaded = physics->CreateGround(path.c_str());
            // The boxes and lines went: so does whatever of them was picked.
            if (loaded)
                DropSelection();
        }
        break;
    case 3:
        if (m_level) {
            loaded = m_level->debug_LoadLayers(path.c_str()) != 0;
            // The actors went: so does a picked one, and its rows.
            if (loaded)
                DropSelection();
        }
        break;
    default:
        break;
    }
    if (!loaded)
        RefuseLoad(faultMark, path.c_str());
}

// Only opens the dialog. The load happens later, when the file selection event comes back with
// this ID.
void IGMEditor::OpenFileDialog(const wchar_t* title, s32 id)
{
    if (IGUIEnvironment* gui = m_device ? m_device->getGUIEnvironment() : nullptr)
        gui->addFileOpenDialog(title, true, nullptr, id);
}

// Runs in two stages: the first switch holds the commands that work without a level, and those
// after the m_level check need one. A new command that uses m_level belongs in the second stage.
void IGMEditor::RunMenuCommand(IGUIContextMenu* menu)
{
    if (!menu)
        return;
    const s32 selected = menu->getSelectedItem();
    if (selected < 0 || static_cast<u32>(selected) >= menu->getItemCount())
        return;
    const s32 id = menu->getItemCommandId(static_cast<u32>(selected));
    switch (id) {
    case CMD_RETURN:
        SetShown(false);
        return;
    case CMD_TOOL_WINDOW_VISIBLE:
        if (m_toolWindow)
            m_toolWindow->setVisible(true);
        return;
    case CMD_PROPERTY_WINDOW_VISIBLE:
        if (m_propertiesWindow)
            m_propertiesWindow->setVisible(true);
        if (m_actionWindow)
            m_actionWindow->setVisible(true);
        return;
    case CMD_LOAD_FOREGROUND:
        OpenFileDialog(L"Load Level", 0);
        return;
    case CMD_LOAD_PHY:
        OpenFileDialog(L"Load Level Phy", 1);
        return;
    case CMD_SAVE_LEVEL_PHY:
        if (Physics* physics = Physics::Instance())
            if (!physics->SaveEditorData(nullptr))
                std::fprintf(stderr, "editor: %s_saved.bin: not saved, the old file is kept\n",
                             physics->GetMapName().c_str());
        return;
    default:
        break;
    }
    if (!m_level)
        return;
    switch (id) {
    case CMD_SAVE_TRIGGERS:
        m_level->SaveTriggers(nullptr);
        return;
    case CMD_LOAD_TRIGGERS:
        ReloadTriggers();
        return;
    case CMD_LOAD_ACTORS:
        // The level enters edit mode before the dialog opens, so it is already in it when the
        // actors arrive.
        m_level->m_bEditMode = true;
        m_level->m_editDrag = 0;
        // Marks the entry right below this one. The menu has to keep the suspend entry there, or
        // the mark and m_bEditMode no longer agree.
        if (static_cast<u32>(selected) + 1 < menu->getItemCount())
            menu->setItemChecked(static_cast<u32>(selected) + 1, true);
        OpenFileDialog(L"Load Level Actors", 3);
        return;
    case CMD_SUSPEND_UPDATE:
        ToggleSuspendUpdate(menu, static_cast<u32>(selected));
        return;
    case CMD_SAVE_ACTORS:
        m_level->SaveActors(nullptr);
        return;
    case CMD_SAVE_LEVEL:
        m_level->debug_SaveCurrLevel();
        return;
    default:
        break;
    }
    // Both ranges carry a number inside the command: CMD_LOAD_LEVEL_FIRST + 2 loads level 2. The
    // level range is tested first because the layer test has no upper limit of its own and relies
    // on the entry count below.
    if (id >= CMD_LOAD_LEVEL_FIRST && id <= CMD_LOAD_LEVEL_LAST) {
        // Every actor, trigger and box goes: so does the selection, and its rows.
        DropSelection();
        m_level->debug_LoadLevel(id - CMD_LOAD_LEVEL_FIRST);
    } else if (id >= CMD_LAYER_VIEW_FIRST && m_layerViewMenu) {
        const u32 n = static_cast<u32>(id - CMD_LAYER_VIEW_FIRST);
        if (n >= m_layerViewMenu->getItemCount())
            return;
        const bool shown = !m_layerViewMenu->isItemChecked(n);
        m_layerViewMenu->setItemChecked(n, shown);
        m_level->SetForgroundLayerViewStatus(static_cast<int>(n), shown);
    }
}

// Reads the file into a local array first, so a refused file leaves the triggers, the links and
// the selection as they were. Once the read succeeds, everything that refers to the old triggers
// is cleared before ReplaceTriggers, and ActorTriggerBanded runs last, when the new set is in
// place.
void IGMEditor::ReloadTriggers()
{
    const unsigned faultMark = LoadFault::Mark();
    core::array<CTrigger*> triggers;
    int maxId = 0;
    if (!m_level->ReadTriggers(triggers, maxId)) {
        RefuseLoad(faultMark, Game::m_curLevelTriggersFile.c_str());
        return;
    }
    // The actors' links and the selection would otherwise outlive the
    // triggers the reload deletes.
    DropSelection();
    for (u32 i = 0; i < m_level->m_actors.size(); ++i)
        m_level->m_actors[i]->m_bandTriggers.clear();
    m_level->m_pinTrigger = -1;
    m_level->m_pinDrag = 0;
    m_level->ReplaceTriggers(triggers, maxId);
    m_level->ActorTriggerBanded();
}

// Makes the tool buttons act as a radio group and switches the tool. A button outside 0 to 4
// changes neither the tool nor the selection, though pickup editing is still turned off.
bool IGMEditor::ToolWindowButton(const SEvent& event)
{
    IGUIElement* caller = event.GUIEvent.caller;
    if (!caller)
        return true;
    const s32 n = caller->getID();
    const bool tool = n >= 0 && n < TOOL_BUTTON_COUNT;
    if (tool && m_toolWindow)
        for (s32 id = 0; id < TOOL_BUTTON_COUNT; ++id)
            if (id != n)
                if (IGUIElement* button = m_toolWindow->getElementFromId(id))
                    static_cast<IGUIButton*>(button)->setPressed(false);
    BonusManager* pickups = m_level ? m_level->m_bonusManager : nullptr;
    // Turned off for every button and on again only in the pickup case, so that no other tool
    // leaves the pickups in edit mode.
    if (pickups)
        pickups->m_bEditMode = false;
    Physics* physics = Physics::Instance();
    // A drag of the last tool ends with it.
    if (physics && tool)
        physics->m_editMode = Physics::EDIT_NONE;
    switch (n) {
    case 0:
        m_toolMode = TOOL_LINE;
        if (physics)
            physics->m_selectedLine = 0;
        break;
    case 1:
        m_toolMode = TOOL_TRIGGER;
        break;
    case 2:
        m_toolMode = TOOL_BOX;
        if (physics)
            physics->m_selectedBox = 0;
        break;
    case 3:
        m_toolMode = TOOL_ACTOR;
        break;
    case 4:
        m_toolMode = TOOL_PICKUP;
        if (pickups) {
            pickups->SetEditSelected(0);
            pickups->m_bEditMode = true;
        }
        break;
    default:
        return true;
    }
    // The old selection belongs to the tool just left, and the property rows must not go on
    // editing it.
    DropSelection();
    return true;
}

// Releases all the action buttons, ends the level's drag, then presses the clicked button again
// and sets its mode. With a null caller it stops after the reset, which is how SelectObject clears
// the window.
bool IGMEditor::ActionWindowButton(const SEvent& event)
{
    if (m_actionWindow)
        for (s32 id = 0; id < ACTION_BUTTON_COUNT; ++id)
            if (IGUIElement* button = m_actionWindow->getElementFromId(id))
                static_cast<IGUIButton*>(button)->setPressed(false);
    if (m_level)
        m_level->m_editDrag = 0;
    IGUIElement* caller = event.GUIEvent.caller;
    if (!caller)
        return true;
    static_cast<IGUIButton*>(caller)->setPressed(true);
    switch (caller->getID()) {
    case 1:
        m_actionMode = ACTION_ADD;
        break;
    case 2:
        m_actionMode = ACTION_MOVE;
        // Actors are moved by the level itself while this drag state is set. That is why
        // DoMouseClick has a move branch for triggers but none for actors.
        if (m_toolMode == TOOL_ACTOR && m_level && m_level->m_editDrag == 0)
            m_level->m_editDrag = DRAG_MOVE_ACTORS;
        break;
    case 0:
        m_actionMode = ACTION_DELETE;
        break;
    default:
        break;
    }
    return true;
}

// Builds a new proxy for whatever is picked under the current tool, or gives null if nothing is.
// The caller receives the reference, and SelectObject drops it when the selection changes. Pickups
// have no proxy here, so with that tool the result is always null.
ObjectProxy* IGMEditor::GetCurrentObject()
{
    Physics* physics = Physics::Instance();
    // Filled only to learn whether a box or line is picked; the values themselves are not used.
    short record[Physics::PROPERTY_RECORD_SIZE] = {};
    switch (m_toolMode) {
    case TOOL_BOX:
        if (physics && physics->GetGroundBoxProperty(record)) {
            PhyBoxObjectProxy* proxy = new PhyBoxObjectProxy();
            proxy->m_type = ObjectProxy::PROXY_PHY_BOX;
            proxy->SetPhyBox();
            return proxy;
        }
        return nullptr;
    case TOOL_TRIGGER:
        if (CTrigger* trigger = m_level ? m_level->PickTheTrigger() : nullptr) {
            TriggerObjectProxy* proxy = new TriggerObjectProxy();
            proxy->m_type = ObjectProxy::PROXY_TRIGGER;
            proxy->SetTrigger(trigger);
            return proxy;
        }
        return nullptr;
    case TOOL_LINE:
        if (physics && physics->GetLineProperty(record)) {
            PhyLineObjectProxy* proxy = new PhyLineObjectProxy();
            proxy->m_type = ObjectProxy::PROXY_PHY_LINE;
            return proxy;
        }
        return nullptr;
    case TOOL_ACTOR:
        // m_editActor is an index and is negative when no actor is picked. The upper check matters
        // too, because the actor list can shrink while the index stays.
        if (m_level && m_level->m_editActor >= 0 &&
            static_cast<u32>(m_level->m_editActor) < m_level->m_actors.size()) {
            ActorObjectProxy* proxy = new ActorObjectProxy();
            proxy->m_type = ObjectProxy::PROXY_ACTOR;
            proxy->SetMyAttributes(m_level->m_actors[static_cast<u32>(m_level->m_editActor)]);
            return proxy;
        }
        return nullptr;
    default:
        return nullptr;
    }
}

// Remembers a 20 by 20 square around the press until the New window is answered. A press at
// (100.5, 40) gives 90 to 110 across and 30 to 50 down, as the casts cut off the fraction. A
// trigger takes the square as its area; actors and pickups take its centre.
void IGMEditor::SetCreationSquare(const core::vector2df& p)
{
    creationTriggerPos = core::rect<s32>(static_cast<s32>(p.X - 10.0f), static_cast<s32>(p.Y - 10.0f),
                                         static_cast<s32>(p.X + 10.0f), static_cast<s32>(p.Y + 10.0f));
}

// Opens the New window with a fresh list.
void IGMEditor::OfferList(const core::array<core::stringw>& names)
{
    if (!m_newWindow || !m_newChoice)
        return;
    m_newWindow->setVisible(true);
    // Over the other windows, its list in reach.
    if (IGUIElement* parent = m_newWindow->getParent())
        parent->bringToFront(m_newWindow);
    // With no action set, presses on the level do nothing while the user chooses. CancelNew puts
    // the add mode back, and the Add Many button starts its own mode.
    m_actionMode = ACTION_NONE;
    m_newChoice->clear();
    for (u32 i = 0; i < names.size(); ++i)
        m_newChoice->addItem(names[i].c_str());
    // Starts without a choice, so that the Create methods can tell by a negative index that
    // nothing was picked and leave the window open.
    m_newChoice->setSelected(-1);
}

// Applies the current action of the current tool at the pointer's place in the world. In add mode
// it only stores the square and offers the names; in add-many mode each press places one more of
// the kind still chosen in the New window.
void IGMEditor::DoMouseClick(const SEvent& event)
{
    if (!m_level)
        return;
    const core::vector2df p = m_level->m_camera.GetWorldPositionOfPointer(core::position2d<int>(event.mouseX, event.mouseY));
    switch (m_toolMode) {
    case TOOL_TRIGGER:
        if (m_actionMode == ACTION_ADD) {
            SetCreationSquare(p);
            OfferList(TriggerObjectProxy::GetStringType());
        } else if (m_actionMode == ACTION_MOVE && GetLiveSelection()) {
            core::vector3df to(p.X, p.Y, 0.0f);
            m_currentObject->SetPosition(to);
        } else if (m_actionMode == ACTION_DELETE && GetLiveSelection()) {
            auto* picked = dynamic_cast<TriggerObjectProxy*>(m_currentObject);
            if (!picked)
                break;
            // The pointer is copied out first, since the proxy that holds it may be gone after
            // DropSelection. The trigger is then taken out of the level before it is deleted, so
            // the level's list does not keep a dead pointer.
            CTrigger* trigger = picked->m_trigger;
            // Its rows go with it.
            DropSelection();
            m_level->RemoveTrigger(trigger);
            delete trigger;
        }
        break;
    case TOOL_ACTOR:
        // A press on an actor is the level's drag of him: it adds nothing,
        // and leaves the New window and its choice as they are.
        if (m_level->EditorPressGrabsActor(core::position2d<int>(event.mouseX, event.mouseY)))
            break;
        if (m_actionMode == ACTION_ADD) {
            SetCreationSquare(p);
            core::array<core::stringw> names;
            for (const wchar_t* name : actorCombinList)
                names.push_back(name);
            OfferList(names);
        } else if (m_actionMode == ACTION_ADD_MANY) {
            SetCreationSquare(p);
            LoadActorAtCreationSquare(PLACED_MANY);
        }
        break;
    case TOOL_PICKUP:
        if (m_actionMode == ACTION_ADD) {
            SetCreationSquare(p);
            OfferList(BonusObjectProxy::GetStringType());
        } else if (m_actionMode == ACTION_ADD_MANY && m_newChoice) {
            // The list index is used as the pickup's kind, so the order of
            // BonusObjectProxy::GetStringType decides what is placed.
            m_level->AddItemToBonusManager(
                stBonus{m_newChoice->getSelected(), static_cast<int>(p.X), static_cast<int>(p.Y), 1});
        }
        break;
    default:
        break;
    }
}

// Ends an add: hides the New window, clears the action and releases the action button with ID 1,
// which is the add button.
void IGMEditor::FinishNew()
{
    if (m_newWindow)
        m_newWindow->setVisible(false);
    m_actionMode = ACTION_NONE;
    if (m_actionWindow)
        if (IGUIElement* add = m_actionWindow->getElementFromId(1))
            static_cast<IGUIButton*>(add)->setPressed(false);
}

// Returns true if the click was on Cancel, so the callers put it first in their test and stop
// there. The add mode comes back, and the next press offers the list again.
bool IGMEditor::CancelNew(s32 id)
{
    if (id != NEW_CANCEL)
        return false;
    if (m_newWindow)
        m_newWindow->setVisible(false);
    m_actionMode = ACTION_ADD;
    return true;
}

// Handles only OK and Cancel; Add Many does nothing for triggers. The caller needs no null check,
// as the click was routed here by its parent window.
bool IGMEditor::CreateTrigger(const SEvent& event)
{
    const s32 id = event.GUIEvent.caller->getID();
    if (CancelNew(id) || id != NEW_OK || !m_newChoice || m_newChoice->getSelected() < 0)
        return true;
    const core::stringw kind = m_newChoice->getItem(static_cast<u32>(m_newChoice->getSelected()));
    if (CTrigger* trigger = makeTrigger(kind)) {
        trigger->m_rect = creationTriggerPos;
        // Its link pin starts on it, not where the constructor left it.
        trigger->debug_ResetLinkerPinPos();
        // The level takes the trigger over; without a level nobody would own it, so it is deleted.
        if (m_level)
            m_level->AddTrigger(trigger);
        else
            delete trigger;
    }
    FinishNew();
    return true;
}

// Creates an actor by filling in a record like those of the level files and passing it to the
// level's own loader. It reads the choice in the New window at each call, so in add-many mode a
// changed choice applies from the next press.
void IGMEditor::LoadActorAtCreationSquare(s16 tailWord)
{
    if (!m_level || !m_newChoice || m_newChoice->getSelected() < 0)
        return;
    short record[ACTOR_RECORD_WORDS];
    // Each word that is not set below stays -1.
    std::fill(std::begin(record), std::end(record), static_cast<short>(-1));
    const core::rect<s32>& square = creationTriggerPos;
    record[CActor::RECORD_CLASS_ID] =
        stringToActorClassID(m_newChoice->getItem(static_cast<u32>(m_newChoice->getSelected())));
    record[CActor::RECORD_ID] = 9999;
    // The centre of the square: edges at 90 and 110 give 100. The record holds 16-bit words, so
    // the position has to fit in one.
    record[CActor::RECORD_POSX] = static_cast<short>((square.UpperLeftCorner.X + square.LowerRightCorner.X) / 2);
    record[CActor::RECORD_POSY] = static_cast<short>((square.UpperLeftCorner.Y + square.LowerRightCorner.Y) / 2);
    record[4] = 0; // FLAGS
    record[CActor::RECORD_EX_FLAGS] = 0;
    record[CActor::RECORD_FRAME_ID] = 0;
    record[CActor::RECORD_HP_ID] = 100;
    record[9] = 0;  // LEVEL
    record[10] = 0; // LEFT_END
    record[CActor::RECORD_RIGHT_END] = 0;
    record[ACTOR_RECORD_WORDS - 2] = tailWord;
    record[ACTOR_RECORD_WORDS - 1] = tailWord;
    m_level->LoadActor(record);
}

// OK places one actor and closes the window. Add Many leaves the window open and only sets the
// mode, and DoMouseClick then places an actor at each press on free ground.
bool IGMEditor::CreateActor(const SEvent& event)
{
    const s32 id = event.GUIEvent.caller->getID();
    if (CancelNew(id) || !m_newChoice || m_newChoice->getSelected() < 0)
        return true;
    if (id == NEW_OK) {
        // After Add Many, OK only ends the series; placing here as well would add one more actor
        // at the last square.
        if (m_actionMode != ACTION_ADD_MANY)
            LoadActorAtCreationSquare(PLACED_ONE);
        FinishNew();
    } else if (id == NEW_ADD_MANY) {
        m_actionMode = ACTION_ADD_MANY;
    }
    return true;
}

// Works like CreateActor, with the list index as the pickup's kind and the centre of the square as
// its position.
bool IGMEditor::CreateBonus(const SEvent& event)
{
    const s32 id = event.GUIEvent.caller->getID();
    if (CancelNew(id) || !m_newChoice || m_newChoice->getSelected() < 0)
        return true;
    if (id == NEW_OK) {
        if (m_actionMode != ACTION_ADD_MANY && m_level) {
            const core::rect<s32>& square = creationTriggerPos;
            m_level->AddItemToBonusManager(stBonus{m_newChoice->getSelected(),
                                                   (square.UpperLeftCorner.X + square.LowerRightCorner.X) / 2,
                                                   (square.UpperLeftCorner.Y + square.LowerRightCorner.Y) / 2, 1});
        }
        FinishNew();
    } else if (id == NEW_ADD_MANY) {
        m_actionMode = ACTION_ADD_MANY;
    }
    return true;
}

// Finds the property row whose control sent the event. A result that is not null also means the
// selection is live, which is why the three handlers below use m_currentObject without a check of
// their own. The pointer leads into m_properties and holds only until that array changes.
const CProperty* IGMEditor::FindRow(const SEvent& event)
{
    if (!GetLiveSelection())
        return nullptr;
    // Rows without a control are skipped; otherwise an event with a null caller would match the
    // first of them.
    for (u32 i = 0; i < m_properties.size(); ++i)
        if (m_properties[i].m_control && m_properties[i].m_control == event.GUIEvent.caller)
            return &m_properties[i];
    return nullptr;
}

bool IGMEditor::PropertyEditBoxEnter(const SEvent& event)
{
    const CProperty* row = FindRow(event);
    if (!row)
        return false;
    m_currentObject->SetStringProp(row->m_name, row->m_control->getText(), 0);
    // The row shows what the object took, and the other rows what the edit
    // changed besides.
    UpdateProperties();
    return true;
}

bool IGMEditor::PropertyComboBoxChanged(const SEvent& event)
{
    const CProperty* row = FindRow(event);
    if (!row)
        return false;
    IGUIComboBox* box = static_cast<IGUIComboBox*>(row->m_control);
    const s32 selected = box->getSelected();
    // With nothing selected the object gets an empty text and the index -1. The index goes along
    // with the text, while edit boxes and check boxes pass 0 in its place.
    const wchar_t* text = selected >= 0 ? box->getItem(static_cast<u32>(selected)) : L"";
    m_currentObject->SetStringProp(row->m_name, text, selected);
    UpdateProperties();
    return true;
}

bool IGMEditor::PropertyCheckBoxChanged(const SEvent& event)
{
    const CProperty* row = FindRow(event);
    if (!row)
        return false;
    const bool checked = static_cast<IGUICheckBox*>(row->m_control)->isChecked();
    // Properties are set as text, so the check box state travels as 1 or 0.
    m_currentObject->SetStringProp(row->m_name, checked ? L"1" : L"0", 0);
    UpdateProperties();
    return true;
}

// Draws in two separate passes: first the level's debug shapes between the GFX calls, then the
// GUI. While the editor is hidden it returns at once, so the property rows are not refreshed
// either.
void IGMEditor::Render()
{
    if (!m_device || !m_level || !m_initialised || !m_shown)
        return;
    static video::SMaterial material;
    material.setFlag(video::EMF_LIGHTING, false);
    material.setFlag(video::EMF_COLOR_MATERIAL, true);
    if (video::IVideoDriver* pass = m_device->getVideoDriver())
        pass->setMaterial(material);
    GFX_Start2DRender(0.0f, 0.0f);
    Physics* physics = Physics::Instance();
    if (m_toolMode == TOOL_TRIGGER)
        m_level->Debug_TrigerActorBand();
    else if ((m_toolMode == TOOL_LINE || m_toolMode == TOOL_BOX) && physics) {
        // The shape being edited is updated before the drawing calls, so that this frame already
        // shows it. Both tools draw the boxes and the lines, and differ only in which of them is
        // updated.
        if (m_toolMode == TOOL_BOX)
            physics->UpdateDebugBox();
        else
            physics->UpdateDebugLine();
        physics->Draw();
        physics->DrawLine();
    }
    m_level->DebugDraw();
    GFX_End2DRender();
    // After the frame's drags and the level's update: the rows show where
    // things are now.
    RefreshProperties();
    // The GUI draws straight to the driver, in its own 2D pass.
    IGUIEnvironment* gui = m_device->getGUIEnvironment();
    video::IVideoDriver* driver = m_device->getVideoDriver();
    // endScene2D is called only if beginScene2D succeeded, which keeps the two paired.
    if (gui && driver && driver->beginScene2D()) {
        gui->drawAll();
        driver->endScene2D();
    }
}
