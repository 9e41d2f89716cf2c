/*
 * Sends made-up key, mouse and GUI events and menu commands to a level editor and checks its
 * windows, modes, selection and saved files, and what it hands to the level. Adding an object runs
 * through a fixed chain: a tool button, the "Add" button, a left press in the level that opens the
 * New window, a choice in its list, then OK or its "many" button. The editor and the level share
 * the edit mode and the drag setting, so many tests check both sides. Several tests also set
 * globals, such as the Game file names, the editor hooks and the physics singleton, which outlive
 * a test and are therefore put back.
 */
#include "app/IGMEditor.h"

#include "EditorFixture.h"
#include "TempDir.h"
#include "engine/io/CurrentDirectory.h"
#include "game/states/AppPathScope.h"
#include "engine/gui/FakeFont.h"

#include "ai/framework/Physics.h"
#include "ai/framework/triggers/CTriggerPosition.h"
#include "app/ActorClassNames.h"
#include "common/base/SafeDelete.h"
#include "core/SEvent.h"
#include "gui/EGUIEventKind.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIWindow.h"
#include "states/BonusManager.h"
#include "states/LevelEditorHooks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>

namespace {

using vuz::SEvent;
using vuz::gui::IGUIElement;

// Fixture with an initialised editor on a level, plus helpers that play the user's steps. The
// helpers hand events straight to the editor's OnEvent instead of passing them through the GUI, so
// a test sees the editor's own answer: true when it absorbs the event, false when it leaves it to
// others.
class EditorEvents : public test::EditorTest
{
protected:
    // The base SetUp runs first, because Init is handed the base fixture's Device and Level.
    void SetUp() override
    {
        test::EditorTest::SetUp();
        Editor->Init(Device, Level);
    }

    // Finds the button by its id within the given window and reports it as clicked. The button
    // itself is never pressed, so a pressed look seen afterwards was set by the editor or by the
    // test.
    bool click(IGUIElement* window, vuz::s32 id)
    {
        IGUIElement* button = window->getElementFromId(id);
        EXPECT_NE(button, nullptr);
        return Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_BUTTON_CLICKED, button));
    }

    // Tool, then "Add", then a left press at the point: the New window's list.
    void offerAt(vuz::s32 tool, vuz::s32 x, vuz::s32 y)
    {
        // The order matters: the tool decides which list the New window offers, "Add" arms the
        // action, and only then does a press in the level open the window. That press still
        // returns false, though the editor has acted on it.
        click(Editor->m_toolWindow, tool);
        click(Editor->m_actionWindow, 1);
        EXPECT_FALSE(Editor->OnEvent(test::mouse(vuz::EMIE_LMOUSE_PRESSED_DOWN, x, y)));
    }

    // Selects the entry whose text matches exactly and sends no change event. A name not in the
    // list leaves the selection as it was, so the OK that follows would act on the earlier choice
    // or on none.
    void choose(const wchar_t* name)
    {
        vuz::gui::IGUIComboBox* list = Editor->m_newChoice;
        for (vuz::u32 i = 0; i < list->getItemCount(); ++i)
            if (std::wcscmp(list->getItem(i), name) == 0)
                list->setSelected(static_cast<vuz::s32>(i));
    }

    // The square the editor is expected to make around a pointer position: the world point under
    // it, ten units to each side. Each corner is cut towards zero on its own, so a world X of
    // 100.5 gives 90 to 110, while 5.5 gives -4 to 15, one unit narrower. It reads the level's
    // present camera, so the camera must not move between the press and this call.
    vuz::core::rect<vuz::s32> squareAt(vuz::s32 x, vuz::s32 y) const
    {
        const vuz::core::vector2df p = Level->m_camera.GetWorldPositionOfPointer(vuz::core::position2d<int>(x, y));
        return {static_cast<vuz::s32>(p.X - 10), static_cast<vuz::s32>(p.Y - 10), static_cast<vuz::s32>(p.X + 10),
                static_cast<vuz::s32>(p.Y + 10)};
    }
};

TEST_F(EditorEvents, KeyF2UpShowsThenHidesAndHidingEndsTheEditMode)
{
    // Switched on beforehand, so the test can see that showing the editor leaves the edit mode
    // alone and that only hiding it clears it.
    Level->m_bEditMode = true;
    // The last argument tells a key press from a release. The press is passed on unhandled and the
    // release does the toggling, so one keystroke toggles once.
    EXPECT_FALSE(Editor->OnEvent(test::key(0x71, false, false, true)));
    EXPECT_FALSE(Editor->IsShown());
    EXPECT_TRUE(Editor->OnEvent(test::key(0x71, false, false, false)));
    EXPECT_TRUE(Editor->IsShown());
    EXPECT_TRUE(Level->m_bEditMode);
    EXPECT_TRUE(Editor->OnEvent(test::key(0x71, false, false, false)));
    EXPECT_FALSE(Editor->IsShown());
    EXPECT_FALSE(Level->m_bEditMode);
    // The release of a key without a meaning here is not absorbed.
    EXPECT_FALSE(Editor->OnEvent(test::key(0x41, false, false, false)));
}

TEST_F(EditorEvents, KeyF3TogglesSuspendLevelUpdateAndTheEditMode)
{
    struct Step
    {
        int dragBefore;
        bool suspended;
        int dragAfter;
    };
    // The rows depend on their order, since each key release flips the state the one before it
    // left. Suspending clears the drag setting (1 becomes 0, 3 becomes 0), while resuming leaves
    // it untouched (2 stays 2).
    const Step steps[] = {{1, true, 0}, {2, false, 2}, {3, true, 0}};
    for (const Step& step : steps) {
        Level->m_editDrag = step.dragBefore;
        EXPECT_TRUE(Editor->OnEvent(test::key(0x72, false, false, false)));
        EXPECT_EQ(Editor->m_levelFileMenu->isItemChecked(3), step.suspended);
        EXPECT_EQ(Level->m_bEditMode, step.suspended);
        EXPECT_EQ(Level->m_editDrag, step.dragAfter);
    }
}

TEST_F(EditorEvents, ActorAddOffersTheHundredNamesAndOkLoadsTheTemplate)
{
    // Tool id 3 is the actor tool. The action is back to none as soon as the window is open, so
    // one "Add" serves a single press.
    offerAt(3, 100, 120);
    EXPECT_EQ(Editor->m_toolMode, IGMEditor::TOOL_ACTOR);
    EXPECT_TRUE(Editor->m_newWindow->isVisible());
    EXPECT_EQ(Editor->m_actionMode, IGMEditor::ACTION_NONE);
    ASSERT_EQ(Editor->m_newChoice->getItemCount(), 100u);
    EXPECT_EQ(Editor->m_newChoice->getSelected(), -1);
    const vuz::core::rect<vuz::s32> square = squareAt(100, 120);
    // Despite its name, this global also holds the square for new actors; OK takes the actor's
    // position from it.
    EXPECT_EQ(creationTriggerPos, square);

    // OK with nothing chosen keeps the window.
    EXPECT_TRUE(click(Editor->m_newWindow, 0));
    EXPECT_TRUE(Editor->m_newWindow->isVisible());
    EXPECT_TRUE(Recording->Records.empty());

    choose(L"Dog");
    EXPECT_TRUE(click(Editor->m_newWindow, 0));
    EXPECT_FALSE(Editor->m_newWindow->isVisible());
    ASSERT_EQ(Recording->Records.size(), 1u);
    // The record handed to the level has 128 words, and those not set below stay -1. Word 0 is the
    // class id, 13 for "Dog"; words 2 and 3 are the middle of the square, so 90 to 110 gives 100.
    // Comparing the whole vector also catches a stray value in a word that should be untouched.
    std::vector<short> expected(128, -1);
    expected[0] = 13;
    expected[1] = 9999;
    expected[2] = static_cast<short>((square.UpperLeftCorner.X + square.LowerRightCorner.X) / 2);
    expected[3] = static_cast<short>((square.UpperLeftCorner.Y + square.LowerRightCorner.Y) / 2);
    for (int word : {4, 5, 6, 9, 10, 11})
        expected[static_cast<size_t>(word)] = 0;
    expected[7] = 100;
    expected[126] = expected[127] = 11;
    EXPECT_EQ(Recording->Records[0], expected);
    // The "Add" button is released again once the actor has been made.
    EXPECT_FALSE(static_cast<vuz::gui::IGUIButton*>(Editor->m_actionWindow->getElementFromId(1))->isPressed());
}

TEST_F(EditorEvents, ActorNameWithoutClassStillClosesTheWindow)
{
    // Looks for an offered name that maps to no class id; if several do, the last one is used. The
    // assertion after the loop stops the test if every name has a class, as there would be nothing
    // to try.
    const wchar_t* unmapped = nullptr;
    for (const wchar_t* name : actorCombinList)
        if (stringToActorClassID(name) < 0)
            unmapped = name;
    ASSERT_NE(unmapped, nullptr);
    offerAt(3, 10, 10);
    choose(unmapped);
    click(Editor->m_newWindow, 0);
    EXPECT_FALSE(Editor->m_newWindow->isVisible());
    ASSERT_EQ(Recording->Records.size(), 1u);
    // The record is still sent, with -1 as its class id, so the receiver has to cope with that
    // value.
    EXPECT_EQ(Recording->Records[0][0], -1);
}

TEST_F(EditorEvents, AddManyPlacesOneActorPerLeftPress)
{
    offerAt(3, 10, 10);
    choose(L"Dog");
    // Button 2 of the New window switches to adding many. It places nothing itself, not even at
    // the first press that opened the window; each later press places one actor.
    EXPECT_TRUE(click(Editor->m_newWindow, 2));
    EXPECT_EQ(Editor->m_actionMode, IGMEditor::ACTION_ADD_MANY);
    EXPECT_TRUE(Recording->Records.empty());
    Editor->OnEvent(test::mouse(vuz::EMIE_LMOUSE_PRESSED_DOWN, 200, 220));
    // A press marked in its wheel word is left to the level.
    SEvent marked = test::mouse(vuz::EMIE_LMOUSE_PRESSED_DOWN, 300, 300);
    const vuz::s32 skip = 5;
    // Copied byte for byte, so the field holds the bit pattern of the integer 5; a plain
    // assignment could convert the value to the field's own type.
    std::memcpy(&marked.wheel, &skip, sizeof(skip));
    Editor->OnEvent(marked);
    ASSERT_EQ(Recording->Records.size(), 1u);
    EXPECT_EQ(Recording->Records[0][0], 13);
    // Both closing words are 67 here, where an actor added with OK carries 11. The two ways of
    // adding can be told apart by them.
    EXPECT_EQ(Recording->Records[0][126], 67);
    EXPECT_EQ(Recording->Records[0][127], 67);
    const vuz::core::rect<vuz::s32> square = squareAt(200, 220);
    EXPECT_EQ(Recording->Records[0][2], (square.UpperLeftCorner.X + square.LowerRightCorner.X) / 2);

    // CANCEL goes back to adding.
    EXPECT_TRUE(click(Editor->m_newWindow, 1));
    EXPECT_FALSE(Editor->m_newWindow->isVisible());
    EXPECT_EQ(Editor->m_actionMode, IGMEditor::ACTION_ADD);
}

TEST_F(EditorEvents, TriggerPositionOkAddsAPositionTriggerWithTheNextId)
{
    // The new trigger's id must be one above the highest so far, so the old maximum is noted
    // before anything is added.
    const int before = Level->m_maxTriggerId;
    offerAt(1, 60, 70);
    EXPECT_EQ(Editor->m_newChoice->getItemCount(), 13u);
    choose(L"Position");
    click(Editor->m_newWindow, 0);
    ASSERT_EQ(Level->m_triggers.size(), 1u);
    CTrigger* added = Level->m_triggers[0];
    EXPECT_NE(dynamic_cast<CTriggerPosition*>(added), nullptr);
    EXPECT_EQ(added->m_id, before + 1);
    EXPECT_EQ(added->m_rect, squareAt(60, 70));
    // Its link pin on it, at its upper-left corner, not at the world's origin.
    const vuz::core::position2d<int> corner = added->m_rect.UpperLeftCorner;
    // The pin is 6 wide and 10 high and stands on the corner: a corner at (50, 60) gives a pin
    // from (50, 50) to (56, 60).
    EXPECT_EQ(added->m_pinRect, vuz::core::rect<int>(corner.X, corner.Y - 10, corner.X + 6, corner.Y));
    EXPECT_FALSE(Editor->m_newWindow->isVisible());
}

TEST_F(EditorEvents, PropertyRowsCommitTheirValuesWithThePrefix)
{
    test::TableProxy* proxy = select(ObjectProxy::PROXY_PHY_LINE);
    // A property given as a list of texts becomes a combo box and takes the first row, ahead of
    // the two attributes. All of this must be in place before the rows are created, since they are
    // built from it.
    proxy->Texts[L"$Type"] = {L"A", L"*B", L"C"};
    proxy->m_attributes.addFloat("!Speed", 1.0f, false);
    proxy->m_attributes.addBool("Flying", false, false);
    Editor->CreateSelectedObjectProperties();
    ASSERT_EQ(Editor->m_properties.size(), 3u);
    IGUIElement* type = Editor->m_properties[0].m_control;
    IGUIElement* speed = Editor->m_properties[1].m_control;
    IGUIElement* flying = Editor->m_properties[2].m_control;

    // The values are committed in another order than the rows stand in, and Sets keeps the order
    // of the commits. Each commit carries the full name with its prefix, the value as text (a
    // ticked box gives "1") and an index, which for the combo box is the chosen entry, 2 for "C".
    speed->setText(L"2.5");
    EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_EDIT_BOX_ENTER, speed)));
    static_cast<vuz::gui::IGUIComboBox*>(type)->setSelected(2);
    EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_COMBO_BOX_CHANGED, type)));
    static_cast<vuz::gui::IGUICheckBox*>(flying)->setChecked(true);
    EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_CHECK_BOX_CHANGED, flying)));
    ASSERT_EQ(proxy->Sets.size(), 3u);
    EXPECT_EQ(proxy->Sets[0].name, L"!Speed");
    EXPECT_EQ(proxy->Sets[0].value, L"2.5");
    EXPECT_EQ(proxy->Sets[0].index, 0);
    EXPECT_EQ(proxy->Sets[1].name, L"$Type");
    EXPECT_EQ(proxy->Sets[1].value, L"C");
    EXPECT_EQ(proxy->Sets[1].index, 2);
    EXPECT_EQ(proxy->Sets[2].name, L"Flying");
    EXPECT_EQ(proxy->Sets[2].value, L"1");

    // An element of no row, or rows without a selection, commit nothing.
    EXPECT_FALSE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_EDIT_BOX_ENTER, Editor->m_toolWindow)));
    // The extra reference keeps the proxy alive when the editor's own is dropped, because its Sets
    // are still read below; the last drop gives it back.
    proxy->grab();
    Editor->m_currentObject->drop();
    Editor->m_currentObject = nullptr;
    EXPECT_FALSE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_EDIT_BOX_ENTER, speed)));
    EXPECT_EQ(proxy->Sets.size(), 3u);
    proxy->drop();
}

TEST_F(EditorEvents, LogAndActivationEventsAreNoGuiEvents)
{
    SEvent log{};
    log.eventType = vuz::EET_LOG_TEXT_EVENT;
    log.logText = "closing";
    // The log level, and the activation value further down, carry the number of the window-closed
    // GUI event. The editor must go by the event type first, or it would take them for a window
    // closing.
    log.logLevel = vuz::gui::EGUI_EVENT_ELEMENT_CLOSED;
    EXPECT_FALSE(Editor->OnEvent(log));
    SEvent activation{};
    activation.eventType = vuz::EET_USER_EVENT;
    activation.activation = vuz::gui::EGUI_EVENT_ELEMENT_CLOSED;
    EXPECT_FALSE(Editor->OnEvent(activation));
}

TEST(EditorFileChoice, BackslashesBecomeForwardSlashes)
{
    // Mixed separators come out uniform and a path without any is unchanged. A null choice gives
    // an empty path, just as an empty one does, so callers need not tell them apart.
    const struct
    {
        const wchar_t* chosen;
        const char* path;
    } cases[] = {{L"data\\level\\a\\actors.bin", "data/level/a/actors.bin"},
                 {L"C:\\levels/b.xml", "C:/levels/b.xml"},
                 {L"plain.xml", "plain.xml"},
                 {L"", ""},
                 {nullptr, ""}};
    for (const auto& c : cases)
        EXPECT_STREQ(IGMEditor::ChosenPath(c.chosen).c_str(), c.path);
}

TEST_F(EditorEvents, NewWindowListChangeIsAbsorbed)
{
    // The change is absorbed without any effect: picking an entry creates nothing until a button
    // of the New window is clicked.
    EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_COMBO_BOX_CHANGED, Editor->m_newChoice)));
    EXPECT_FALSE(Editor->m_newWindow->isVisible());
    EXPECT_EQ(Editor->m_actionMode, IGMEditor::ACTION_NONE);
}

TEST_F(EditorEvents, ClosingAWindowHidesIt)
{
    // Closing only hides the window. It stays a child of the GUI root, so the menu entry can show
    // the same window again.
    EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_ELEMENT_CLOSED, Editor->m_toolWindow)));
    EXPECT_FALSE(Editor->m_toolWindow->isVisible());
    EXPECT_EQ(Editor->m_toolWindow->getParent(), Gui->getRootGUIElement());
    EXPECT_TRUE(menuCommand(Editor->m_menuBar->getSubMenu(1), 0));
    EXPECT_TRUE(Editor->m_toolWindow->isVisible());
}

TEST_F(EditorEvents, PropertyWindowVisibleShowsThePropertiesAndActionWindows)
{
    Editor->m_propertiesWindow->setVisible(false);
    Editor->m_actionWindow->setVisible(false);
    // One menu entry brings back two windows, so both are hidden first.
    EXPECT_TRUE(menuCommand(Editor->m_menuBar->getSubMenu(1), 1));
    EXPECT_TRUE(Editor->m_propertiesWindow->isVisible());
    EXPECT_TRUE(Editor->m_actionWindow->isVisible());
}

TEST_F(EditorEvents, ReturnHidesButKeepsTheEditMode)
{
    Editor->OnEvent(test::key(0x71, false, false, false));
    // The menu's "Return" differs from hiding with the key, which ends the edit mode; here it must
    // survive.
    Level->m_bEditMode = true;
    EXPECT_TRUE(menuCommand(Editor->m_menuBar->getSubMenu(0), 0));
    EXPECT_FALSE(Editor->IsShown());
    EXPECT_TRUE(Level->m_bEditMode);
}

TEST_F(EditorEvents, ToolButtonsReleaseTheOthersAndDropTheSelection)
{
    click(Editor->m_toolWindow, 2);
    select(ObjectProxy::PROXY_TRIGGER);
    Editor->CreateSelectedObjectProperties();
    // Pressed by hand, since click() does not do it; otherwise the check that the other tool
    // buttons are released would prove nothing for this one.
    static_cast<vuz::gui::IGUIButton*>(Editor->m_toolWindow->getElementFromId(1))->setPressed(true);
    click(Editor->m_toolWindow, 3);
    EXPECT_EQ(Editor->m_toolMode, IGMEditor::TOOL_ACTOR);
    // Changing the tool drops the selected object together with its property rows, so no row is
    // left that could commit to it.
    EXPECT_EQ(Editor->m_currentObject, nullptr);
    EXPECT_EQ(Editor->m_properties.size(), 0u);
    for (vuz::s32 id : {0, 1, 2, 4})
        EXPECT_FALSE(static_cast<vuz::gui::IGUIButton*>(Editor->m_toolWindow->getElementFromId(id))->isPressed());

    // "Move" with the actor tool hands the level its actor dragging.
    Level->m_editDrag = 0;
    click(Editor->m_actionWindow, 2);
    EXPECT_EQ(Editor->m_actionMode, IGMEditor::ACTION_MOVE);
    EXPECT_EQ(Level->m_editDrag, 2);
    EXPECT_TRUE(static_cast<vuz::gui::IGUIButton*>(Editor->m_actionWindow->getElementFromId(2))->isPressed());

    // A selection event that finds nothing ends the action.
    EXPECT_FALSE(Editor->OnEvent(test::mouse(4, 0, 0)));
    EXPECT_EQ(Editor->m_actionMode, IGMEditor::ACTION_NONE);
    EXPECT_EQ(Level->m_editDrag, 0);
    EXPECT_FALSE(static_cast<vuz::gui::IGUIButton*>(Editor->m_actionWindow->getElementFromId(2))->isPressed());
}

// Only the actor tool lets a press in the level grab an actor; the level
// asks the editor it is edited by, and no editor, a hidden one or one on
// another level lets it grab nothing.
TEST_F(EditorEvents, OnlyTheActorToolLetsThePointerMoveActors)
{
    InstallIGMEditorHooks(true);
    g_editor = Editor;
    // Clears the globals on every way out, also when a failed assertion leaves the test early, so
    // no later test finds a hook or a pointer to this test's editor.
    struct Unhook
    {
        ~Unhook()
        {
            g_editor = nullptr;
            InstallIGMEditorHooks(false);
        }
    } unhook;
    // The hook is a function pointer that is null while not installed, so this must hold before
    // the calls below.
    ASSERT_NE(LevelEditorHooks::PointerMovesActors, nullptr);
    Editor->SetShown(true);
    int buttons = 0;
    for (IGUIElement* button : childrenOf(Editor->m_toolWindow)) {
        // The window's own close, minimize and restore buttons are no tools.
        if (button->getType() != vuz::gui::EGUI_ELEMENT_BUTTON || button->isSubElement())
            continue;
        ++buttons;
        EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_BUTTON_CLICKED, button)));
        const bool actorTool = Editor->m_toolMode == IGMEditor::TOOL_ACTOR;
        EXPECT_EQ(LevelEditorHooks::PointerMovesActors(Level), actorTool) << button->getID();
        // The action chosen must make no difference: each of the five tools is tried with three
        // actions, and only the tool decides.
        for (vuz::s32 action : {0, 1, 2}) {
            click(Editor->m_actionWindow, action);
            EXPECT_EQ(LevelEditorHooks::PointerMovesActors(Level), actorTool) << button->getID() << " " << action;
        }
    }
    // Makes sure the loop really met the five tools; had it found no button, its checks would have
    // passed unseen.
    EXPECT_EQ(buttons, 5);
    click(Editor->m_toolWindow, 3);
    ASSERT_TRUE(LevelEditorHooks::PointerMovesActors(Level));
    // A second level that the editor was not initialised with, asked about while the actor tool is
    // still chosen and the editor shown.
    const std::unique_ptr<GSLevel> other(new GSLevel());
    EXPECT_FALSE(LevelEditorHooks::PointerMovesActors(other.get()));
    Editor->SetShown(false);
    EXPECT_FALSE(LevelEditorHooks::PointerMovesActors(Level));
    g_editor = nullptr;
    EXPECT_FALSE(LevelEditorHooks::PointerMovesActors(Level));
    InstallIGMEditorHooks(false);
    EXPECT_EQ(LevelEditorHooks::PointerMovesActors, nullptr);
}

// The reload deletes the triggers the actors were linked to: the links are
// made again to the new ones by id, and the selection of an old one goes.
TEST_F(EditorEvents, LoadTriggersRelinksTheActorsToTheNewTriggers)
{
    test::TempDir files;
    Game::m_curLevelTriggersFile =
        files.write("banded.xml", "<Triggers><Trigger Type=\"65536\"><Box data=\"0,0,10,10\" id=\"2\"/></Trigger>"
                                  "<Trigger Type=\"65536\"><Box data=\"20,0,30,10\" id=\"4\"/></Trigger></Triggers>")
            .c_str();
    ASSERT_TRUE(Level->LoadTriggers());
    test::CountingActor* actor = addActor();
    // Linked in the reverse of the file's order, so the checks at the end show that the links
    // follow the actor's own list of ids and not the order in which the triggers are loaded.
    for (int id : {4, 2})
        actor->BandTriggerID(id);
    // Turns the ids into pointers to the loaded triggers; these are the pointers the reload would
    // leave dangling.
    Level->ActorTriggerBanded();
    ASSERT_EQ(actor->m_bandTriggers.size(), 2u);
    // The tool comes before the selection, because clicking a tool button drops whatever is
    // selected.
    click(Editor->m_toolWindow, 1);
    select(ObjectProxy::PROXY_TRIGGER);

    EXPECT_TRUE(menuCommand(Editor->m_menuBar->getSubMenu(0), 2));
    EXPECT_EQ(Editor->m_currentObject, nullptr);
    ASSERT_EQ(Level->m_triggers.size(), 2u);
    ASSERT_EQ(actor->m_bandTriggers.size(), 2u);
    // Each link must be found among the level's present triggers. This is checked before the ids
    // are read through the links.
    for (vuz::u32 i = 0; i < actor->m_bandTriggers.size(); ++i)
        EXPECT_GE(Level->m_triggers.linear_search(actor->m_bandTriggers[i]), 0) << i;
    EXPECT_EQ(actor->m_bandTriggers[0]->m_id, 4);
    EXPECT_EQ(actor->m_bandTriggers[1]->m_id, 2);
    Game::m_curLevelTriggersFile = "";
}

// "Save Current Level" writes the level's four files beside the names it was
// read from, the triggers into the program's folder.
TEST_F(EditorEvents, SaveCurrentLevelWritesTheFourSavedFiles)
{
    test::TempDir out;
    std::filesystem::create_directories(out.path("app"));
    Game::m_curLevelLayerFile = "data/level/first/actors.bin";
    Game::m_curLevelTriggersFile = "data/level/first/triggers.xml";
    Game::m_curLevelBonusFile = "data/level/first/bonus.xml";
    Game::m_curLevelPhyFile = "data/level/first/physics.bin";
    // The generated first level's ground for the map, and a pickup list.
    struct PhysicsScope
    {
        // Deletes the physics singleton even when an assertion ends the test early, so the map
        // does not carry over into the next test.
        ~PhysicsScope() { SAFE_DELETE(Physics::Instance()); }
    } physics;
    ASSERT_TRUE(Physics::GetSingleton()->Create(GAME_DATA_DIR "/level/scrapvale/physics.bin"));
    Level->m_bonusManager = new BonusManager();
    vuz::gui::IGUIContextMenu* save = Editor->m_menuBar->getSubMenu(4);
    // The menu is worked by position, so this confirms that the first entry is the save command
    // before it is run.
    ASSERT_EQ(save->getItemCommandId(0), 1012);
    {
        // The program's folder and the current one are set apart, so the test can tell where each
        // file goes: the triggers into app/, the other three into the current folder.
        const test::AppPathScope app(out.path("app/"));
        test::CurrentDirectory here(out.root());
        EXPECT_TRUE(menuCommand(save, 0));
    }
    for (const char* file : {"physics_saved.bin", "actors_saved.xml", "bonus_saved.xml", "app/triggers_saved.xml"})
        EXPECT_TRUE(std::filesystem::is_regular_file(out.path(file))) << file;
    // These names are static and would otherwise still point later tests at this level's files.
    for (vuz::core::stringc* name : {&Game::m_curLevelLayerFile, &Game::m_curLevelTriggersFile,
                                     &Game::m_curLevelBonusFile, &Game::m_curLevelPhyFile})
        *name = "";
}

// "Save Level Phy" writes the map beside the one read; one that cannot be
// written (the maintainer made it read-only) keeps the old file, and
// the maintainer is told so.
TEST_F(EditorEvents, SaveLevelPhyThatCannotWriteKeepsTheOldMapAndSaysSo)
{
    test::TempDir out;
    struct PhysicsScope
    {
        ~PhysicsScope() { SAFE_DELETE(Physics::Instance()); }
    } physics;
    ASSERT_TRUE(Physics::GetSingleton()->Create(GAME_DATA_DIR "/level/scrapvale/physics.bin"));
    vuz::gui::IGUIContextMenu* file = Editor->m_menuBar->getSubMenu(0);
    vuz::u32 entry = 0;
    // Finds the entry by its command id, so the test does not depend on its place in the menu. If
    // it is missing, the index ends at the item count and the assertion below stops the test.
    while (entry < file->getItemCount() && file->getItemCommandId(entry) != IGMEditor::CMD_SAVE_LEVEL_PHY)
        ++entry;
    ASSERT_LT(entry, file->getItemCount());
    test::CurrentDirectory here(out.root());
    EXPECT_TRUE(menuCommand(file, entry));
    ASSERT_TRUE(std::filesystem::is_regular_file(out.path("physics_saved.bin")));
    // The first save makes the old file whose size the refused second save must leave alone.
    const std::uintmax_t size = std::filesystem::file_size(out.path("physics_saved.bin"));

    std::filesystem::permissions(out.path("physics_saved.bin"), std::filesystem::perms::owner_read);
    // Only the second save is captured, so the message cannot stem from the first one.
    testing::internal::CaptureStderr();
    EXPECT_TRUE(menuCommand(file, entry));
    const std::string said = testing::internal::GetCapturedStderr();
    // The same size shows that the old file was not emptied or cut short on the way to the
    // failure.
    EXPECT_EQ(std::filesystem::file_size(out.path("physics_saved.bin")), size);
    EXPECT_NE(said.find("editor: physics_saved.bin: not saved, the old file is kept"), std::string::npos) << said;
}

TEST_F(EditorEvents, ShownEditorDrawsAndHiddenDrawsNothing)
{
    // Forgets any drawing calls made while setting up, so that only those of Render count.
    Driver->Calls.clear();
    Editor->Render();
    EXPECT_TRUE(Driver->Calls.empty());
    Editor->OnEvent(test::key(0x71, false, false, false));
    Editor->Render();
    EXPECT_FALSE(Driver->Calls.empty());
}

} // namespace
