/*
 * Checks the level editor's GUI through the real element tree: the windows, buttons, tabs, menu
 * bar and property rows the editor builds, where they stand and how they react. A typical test
 * calls Init with the fixture's Device and Level, reads the editor's members or the children of
 * the GUI root, and compares type, text, id and rectangle with a table. The property tests first
 * give the editor a current object, then call CreateSelectedObjectProperties, which fills
 * m_properties and sizes the window. That order matters, because rows and window place are worked
 * out from the object, camera and finger as they stand at the call.
 */
#include "app/IGMEditor.h"

#include <DesktopTouch.h>

#include "EditorFixture.h"

#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "app/TriggerObjectProxy.h"
#include "gui/EGUIElementTypes.h"
#include "gui/IGUIButton.h"
#include "gui/IGUICheckBox.h"
#include "gui/IGUIComboBox.h"
#include "gui/IGUIContextMenu.h"
#include "gui/IGUIScrollBar.h"
#include "gui/IGUIStaticText.h"
#include "gui/IGUITab.h"
#include "gui/IGUITabControl.h"
#include "gui/IGUIWindow.h"
#include "common/runtime/GameGlobals.h"
#include "states/LevelEditorHooks.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace {

using vuz::core::rect;
using vuz::gui::EGUI_ELEMENT_TYPE;
using vuz::gui::IGUIElement;
using EditorRect = rect<vuz::s32>;

// What a GUI element should look like. The rectangle is relative to the element's parent, and text
// is a borrowed pointer, here to string literals, so nothing has to be freed.
struct EditorElement
{
    const wchar_t* text;
    EditorRect rectangle;
    vuz::s32 id;
};

// Compares one element with its expected values. The null check is an ASSERT, which leaves just
// this helper: the calling test goes on, so a caller that needs the element afterwards has to
// check it again itself.
void expectEditorElement(IGUIElement* element, EGUI_ELEMENT_TYPE type, const EditorElement& expected)
{
    SCOPED_TRACE(testing::Message() << "element " << vuz::core::stringc(expected.text).c_str());
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getType(), type);
    EXPECT_STREQ(element->getText(), expected.text);
    EXPECT_EQ(element->getRelativePosition(), expected.rectangle);
    EXPECT_EQ(element->getID(), expected.id);
}

// Adds nothing to the shared fixture; it gives these tests their own suite name while Editor,
// Device, Level and Driver come from the base.
class EditorWindows : public test::EditorTest
{
};

// The screen the GUI root spans once turned as the game turns the picture.
EditorRect turnedScreen(vuz::video::IVideoDriver* driver)
{
    // Height and Width change places on purpose: the driver reports the unturned screen, so a size
    // of 320 x 480 becomes the rectangle (0, 0, 480, 320).
    const vuz::core::dimension2d<vuz::s32> size = driver->getScreenSize();
    return EditorRect(0, 0, size.Height, size.Width);
}

// Takes the root's elements in creation order and matches them by index, so a change in the order
// in which Init adds windows fails here even if each window is still right.
TEST_F(EditorWindows, InitAddsTheWindowsThenTheMenuBarAllHiddenUntilShown)
{
    // Counted before Init so that elements already under the root don't matter: the editor's own
    // ones start at index before.
    const size_t before = topElements().size();
    Editor->Init(Device, Level);
    EXPECT_TRUE(Editor->m_initialised);
    EXPECT_FALSE(Editor->IsShown());

    const std::vector<IGUIElement*> top = topElements();
    // Four windows and the menu bar. This is an ASSERT because the lines below index up to before
    // + 4 and would read past the end of a shorter list.
    ASSERT_EQ(top.size(), before + 5);
    // The ids skip 3, which belongs to the tab control inside the properties window. Two windows
    // share the title "Tools", so the id and the member pointer tell them apart.
    const struct
    {
        const wchar_t* title;
        vuz::s32 id;
        IGUIElement* field;
    } windows[] = {{L"Tools", 0, Editor->m_toolWindow},
                   {L"Tools", 1, Editor->m_actionWindow},
                   {L"Properties", 2, Editor->m_propertiesWindow},
                   {L"New", 4, Editor->m_newWindow}};
    for (size_t i = 0; i < std::size(windows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(top[before + i], windows[i].field);
        EXPECT_EQ(top[before + i]->getType(), vuz::gui::EGUI_ELEMENT_WINDOW);
        EXPECT_STREQ(top[before + i]->getText(), windows[i].title);
        EXPECT_EQ(top[before + i]->getID(), windows[i].id);
    }
    EXPECT_EQ(top[before + 4]->getType(), vuz::gui::EGUI_ELEMENT_MENU);
    EXPECT_EQ(top[before + 4], Editor->m_menuBar);
    // Nothing draws them before the editor is shown: they take no touch.
    for (size_t i = 0; i < 5; ++i)
        EXPECT_FALSE(top[before + i]->isVisible()) << i;
    // Showing the editor reveals the tool, action and properties windows and the menu bar. Index
    // 3, the New window, has to stay hidden.
    Editor->SetShown(true);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(top[before + i]->isVisible(), i != 3) << i;
}

// Laid out for the 480 x 320 screen: every window wholly on it when first
// shown, under the menu bar, and the ones shown at once clear of each other.
TEST_F(EditorWindows, EveryWindowLiesOnTheScreenUnderTheMenuBar)
{
    Editor->Init(Device, Level);
    const EditorRect screen = turnedScreen(Driver);
    // The literal limits used in this suite, such as 480 and 320, depend on this size, so the test
    // stops here if the fixture's screen differs.
    ASSERT_EQ(screen, EditorRect(0, 0, 480, 320));
    const IGUIElement* windows[] = {Editor->m_toolWindow, Editor->m_actionWindow, Editor->m_propertiesWindow,
                                    Editor->m_newWindow};
    for (const IGUIElement* window : windows) {
        SCOPED_TRACE(vuz::core::stringc(window->getText()).c_str());
        const EditorRect r = window->getRelativePosition();
        // Clipping works on a copy. If cutting it to the screen changes nothing, no part of the
        // window lay outside.
        EditorRect onScreen = r;
        onScreen.clipAgainst(screen);
        EXPECT_EQ(onScreen, r) << "wholly on the screen";
        EXPECT_GE(r.UpperLeftCorner.Y, IGMEditor::MENU_BAR_ROOM);
        for (const IGUIElement* other : windows)
            if (other != window && other != Editor->m_newWindow && window != Editor->m_newWindow) {
                // The New window is left out of this comparison since it doesn't appear together
                // with the others. Clipping two separate rectangles can give an inverted or empty
                // result, so both validity and area are looked at; windows that merely share an
                // edge have an overlap of area 0 and pass.
                EditorRect overlap = r;
                overlap.clipAgainst(other->getRelativePosition());
                EXPECT_FALSE(overlap.isValid() && overlap.getArea() > 0) << "over another window";
            }
    }
}

// Compares each window's buttons, in child order, with a table, and checks that none sticks out of
// its window. The ids don't follow the order on screen: Box comes first but has id 2, while Line
// in third place has id 0.
TEST_F(EditorWindows, WindowsHoldTheirButtons)
{
    Editor->Init(Device, Level);
    struct Window
    {
        IGUIElement* window;
        std::vector<EditorElement> buttons;
        // Whether the buttons are push buttons, which stay down when pressed. The tool and action
        // windows use them; OK, CANCEL and ADD MANY are ordinary ones.
        bool push;
    };
    // The tools' buttons keep their size and order, clear of the title bar.
    const vuz::s32 lower = 12;
    // Tool and action buttons are 20 pixels high and stacked without a gap. With lower at 12 the
    // first spans 22 to 42 and the fifth, Bonus, ends at 122.
    const Window windows[] = {
        {Editor->m_toolWindow,
         {{L"Box", EditorRect(5, 10 + lower, 60, 30 + lower), 2},
          {L"Trigger", EditorRect(5, 30 + lower, 60, 50 + lower), 1},
          {L"Line", EditorRect(5, 50 + lower, 60, 70 + lower), 0},
          {L"Actor", EditorRect(5, 70 + lower, 60, 90 + lower), 3},
          {L"Bonus", EditorRect(5, 90 + lower, 60, 110 + lower), 4}},
         true},
        {Editor->m_actionWindow,
         {{L"Del", EditorRect(5, 10 + lower, 60, 30 + lower), 0},
          {L"Move", EditorRect(5, 30 + lower, 60, 50 + lower), 2},
          {L"Add", EditorRect(5, 50 + lower, 60, 70 + lower), 1}},
         true},
        {Editor->m_newWindow,
         {{L"OK", EditorRect(5, 140, 60, 160), 0},
          {L"CANCEL", EditorRect(100, 140, 155, 160), 1},
          {L"ADD MANY", EditorRect(2, 170, 155, 190), 2}},
         false},
    };
    for (const Window& window : windows) {
        // A window has buttons of its own in the title bar, such as the one that closes it. They
        // are marked as sub-elements and skipped, which leaves the editor's buttons.
        std::vector<IGUIElement*> buttons;
        for (IGUIElement* child : childrenOf(window.window))
            if (child->getType() == vuz::gui::EGUI_ELEMENT_BUTTON && !child->isSubElement())
                buttons.push_back(child);
        ASSERT_EQ(buttons.size(), window.buttons.size());
        // Button rectangles are relative to the window, so the limits start at (0, 0) and not at
        // the window's place on the screen.
        const EditorRect inside(0, 0, window.window->getRelativePosition().getWidth(),
                                window.window->getRelativePosition().getHeight());
        for (size_t i = 0; i < buttons.size(); ++i) {
            expectEditorElement(buttons[i], vuz::gui::EGUI_ELEMENT_BUTTON, window.buttons[i]);
            EXPECT_EQ(static_cast<vuz::gui::IGUIButton*>(buttons[i])->isPushButton(), window.push);
            EditorRect clipped = buttons[i]->getRelativePosition();
            clipped.clipAgainst(inside);
            EXPECT_EQ(clipped, buttons[i]->getRelativePosition()) << "wholly inside its window";
        }
    }
    // m_newChoice has the same id, 1, as the CANCEL button beside it. An id alone therefore
    // doesn't identify an element in this window; the sender's type or pointer has to be
    // considered too.
    EXPECT_EQ(Editor->m_newChoice->getRelativePosition(), EditorRect(5, 25, 130, 40));
    EXPECT_EQ(Editor->m_newChoice->getID(), 1);
    EXPECT_EQ(Editor->m_newChoice->getParent(), Editor->m_newWindow);
}

// A window dragged by its title bar, through the environment as the device
// hands it the pointer.
TEST_F(EditorWindows, EachWindowCanStillBeMoved)
{
    Editor->Init(Device, Level);
    Editor->SetShown(true);
    // SetShown leaves the New window hidden, and a hidden element isn't found under the pointer,
    // so it is shown by hand.
    Editor->m_newWindow->setVisible(true);
    for (IGUIElement* window : {static_cast<IGUIElement*>(Editor->m_toolWindow),
                                static_cast<IGUIElement*>(Editor->m_actionWindow),
                                static_cast<IGUIElement*>(Editor->m_propertiesWindow),
                                static_cast<IGUIElement*>(Editor->m_newWindow)}) {
        SCOPED_TRACE(vuz::core::stringc(window->getText()).c_str());
        // The press goes to the topmost element at that point. Without this, a window lying over
        // the title bar would take the drag instead.
        Gui->getRootGUIElement()->bringToFront(window);
        const EditorRect before = window->getAbsolutePosition();
        // A point 20 pixels in and 5 down from the corner lies on the title bar, clear of the
        // buttons, which start at 22 in the tool and action windows.
        const vuz::s32 x = before.UpperLeftCorner.X + 20;
        const vuz::s32 y = before.UpperLeftCorner.Y + 5;
        vuz::SEvent event{};
        event.eventType = vuz::EET_MOUSE_INPUT_EVENT;
        // Press, move, release. The offsets are measured from the press point, not from the step
        // before, so the release at the same (-7, 9) adds no further movement and the window ends
        // exactly (-7, 9) from where it began.
        for (auto step : {std::make_tuple(vuz::EMIE_LMOUSE_PRESSED_DOWN, 0, 0),
                          std::make_tuple(vuz::EMIE_MOUSE_MOVED, -7, 9),
                          std::make_tuple(vuz::EMIE_LMOUSE_LEFT_UP, -7, 9)}) {
            event.mouseEvent = std::get<0>(step);
            event.mouseX = x + std::get<1>(step);
            event.mouseY = y + std::get<2>(step);
            Gui->postEventFromUser(event);
        }
        EXPECT_EQ(window->getAbsolutePosition().UpperLeftCorner,
                  before.UpperLeftCorner + vuz::core::position2d<vuz::s32>(-7, 9));
    }
}

// Checks the empty properties window as Init leaves it. The tab control is there from the start,
// with standard at index 0 and custom at index 1; the tests that switch tabs or look up a row's
// parent rely on this order.
TEST_F(EditorWindows, PropertiesWindowHasTheStandardAndCustomTabs)
{
    Editor->Init(Device, Level);
    vuz::gui::IGUITabControl* tabs = Editor->m_propertyTabs;
    expectEditorElement(tabs, vuz::gui::EGUI_ELEMENT_TAB_CONTROL, {L"", EditorRect(0, 20, 198, 50), 3});
    EXPECT_EQ(tabs->getParent(), Editor->m_propertiesWindow);
    EXPECT_EQ(tabs->getTabHeight(), 20);
    ASSERT_EQ(tabs->getTabCount(), 2);
    EXPECT_EQ(tabs->getTab(0), Editor->m_standardTab);
    EXPECT_EQ(tabs->getTab(1), Editor->m_customTab);
    EXPECT_STREQ(Editor->m_standardTab->getText(), L"standard");
    EXPECT_STREQ(Editor->m_customTab->getText(), L"custom");
}

// File keeps its load apart from the saves; Level names each level of the
// table as the level table does, numbered from 0, a sub-level without its
// mark.
TEST_F(EditorWindows, MenuBarOffersTheCommandsAndOneLoadEntryPerLevel)
{
    // The level table is changed before Init because the menu entries are made there. Level 1 gets
    // the "@" mark that must not show, and level 2 an empty title, so that its entry has to come
    // without brackets.
    Game::m_pAllLevelNames[1] = L"@second";
    Game::m_pAllLevelMenuTitles[0] = L"The First";
    Game::m_pAllLevelMenuTitles[1] = L"The Second";
    Game::m_pAllLevelMenuTitles[2] = L"";
    Editor->Init(Device, Level);
    std::vector<std::wstring> levels;
    for (int i = 0; i < Game::m_totalLevelNumber; ++i) {
        const std::wstring title = Game::m_pAllLevelMenuTitles[i].c_str();
        levels.push_back(std::to_wstring(i) + L" " + Game::GetLevelName(i) + (title.empty() ? L"" : L" (" + title + L")"));
    }
    // The expected menu below reads levels[0] to levels[2], so the count must be settled first.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(levels[1], L"1 second (The Second)");
    // One line of a drop-down menu. A separator appears as an entry with empty text and command id
    // -1.
    struct Entry
    {
        std::wstring text;
        vuz::s32 id;
        bool checked;
    };
    struct Top
    {
        std::wstring text;
        std::vector<Entry> entries;
    };
    // Load commands for levels count up from 1013 by level number: level 0 is 1013 and level 2 is
    // 1015. No fixed command may therefore use an id from 1013 up to the end of the level table.
    // The two View entries start out checked.
    const Top expected[] = {
        {L"File",
         {{L"Return", 1000, false},
          {L"", -1, false},
          {L"Load Triggers", 1005, false},
          {L"", -1, false},
          {L"Save Triggers", 1004, false},
          {L"Save Level Phy", 1006, false},
          {L"Save Level Actor", 1011, false}}},
        {L"View", {{L"Tool Window Visible", 1001, true}, {L"Property Window Visible", 1002, true}}},
        {L"Level File",
         {{L"Load Level Foreground", 1007, false},
          {L"Load Level PhyBox", 1008, false},
          {L"Load Level Actors", 1009, false},
          {L"Suspend Level Update", 1010, false}}},
        {L"Level", {{levels[0], 1013, false}, {levels[1], 1014, false}, {levels[2], 1015, false}}},
        {L"Save Level", {{L"Save Current Level", 1012, false}}},
        {L"Layer View", {}},
    };
    vuz::gui::IGUIContextMenu* bar = Editor->m_menuBar;
    ASSERT_EQ(bar->getItemCount(), std::size(expected));
    for (vuz::u32 i = 0; i < bar->getItemCount(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(bar->getItemText(i), expected[i].text);
        // The headings on the bar carry no command; they just open their menu. Layer View has an
        // empty menu, which must still exist, hence the null check before the entry count.
        EXPECT_EQ(bar->getItemCommandId(i), -1);
        vuz::gui::IGUIContextMenu* menu = bar->getSubMenu(i);
        ASSERT_NE(menu, nullptr);
        ASSERT_EQ(menu->getItemCount(), expected[i].entries.size());
        for (vuz::u32 e = 0; e < menu->getItemCount(); ++e) {
            EXPECT_EQ(menu->getItemText(e), expected[i].entries[e].text);
            EXPECT_EQ(menu->getItemCommandId(e), expected[i].entries[e].id);
            EXPECT_EQ(menu->isItemChecked(e), expected[i].entries[e].checked);
            EXPECT_TRUE(menu->isItemEnabled(e));
            EXPECT_EQ(menu->getSubMenu(e), nullptr);
        }
    }
    // The editor keeps pointers into the bar as well as the index of Layer View. They have to
    // agree with the order above, so a heading inserted before Layer View would shift
    // m_layerViewItem.
    EXPECT_EQ(Editor->m_levelFileMenu, bar->getSubMenu(2));
    EXPECT_EQ(Editor->m_layerViewItem, 5);
    EXPECT_EQ(Editor->m_layerViewMenu, bar->getSubMenu(5));
}

// A null device gives no GUI environment. Init must then return with the editor marked as not
// initialised, the window pointer still null and nothing added under the root.
TEST_F(EditorWindows, WithoutAGuiEnvironmentInitBuildsNothing)
{
    const size_t before = topElements().size();
    Editor->Init(nullptr, Level);
    EXPECT_FALSE(Editor->m_initialised);
    EXPECT_EQ(Editor->m_toolWindow, nullptr);
    EXPECT_EQ(topElements().size(), before);
}

TEST_F(EditorWindows, HiddenEditorDrawsNothing)
{
    Editor->Init(Device, Level);
    // Init may already have reached the driver, so the record is emptied first; whatever it holds
    // afterwards comes from Render.
    Driver->Calls.clear();
    Editor->Render();
    EXPECT_TRUE(Driver->Calls.empty());
}

// The keys that play the pad type into the editor while it is shown, and
// play again once it is hidden or gone.
TEST_F(EditorWindows, ShownItTakesThePadsKeysFromPlay)
{
    platform::DesktopTouch& touch = platform::DesktopTouch::Get();
    // The DesktopTouch object is reached through a static Get and outlives the test, so it is
    // reset here and again at the end to keep keys and places from carrying over.
    touch.Reset();
    platform::PadPlaces places;
    touch.SetPlaces(&places);
    // Looks the jump key up in the bindings, so the test holds if the key is changed. Direction
    // bindings are passed over because their value isn't compared with a pad control.
    int jump = 0;
    for (const platform::KeyBinding& binding : platform::DesktopTouch::Bindings())
        if (!binding.isDirection && binding.what == platform::PAD_CONTROL_JUMP)
            jump = binding.sdlKey;
    Editor->Init(Device, Level);
    // OnKey returns true when play takes the key. The sequence is: taken before the editor is
    // shown, refused while shown, taken when hidden again.
    EXPECT_TRUE(touch.OnKey(jump, true));
    Editor->SetShown(true);
    EXPECT_FALSE(touch.OnKey(jump, false));
    Editor->SetShown(false);
    EXPECT_TRUE(touch.OnKey(jump, true));
    Editor->SetShown(true);
    // The editor is deleted while still shown, so giving the keys back has to happen on
    // destruction as well as in SetShown(false). The pointer is cleared so that the deleted editor
    // isn't used again.
    delete Editor;
    Editor = nullptr;
    EXPECT_TRUE(touch.OnKey(jump, false));
    touch.Reset();
}

// Each level entry builds the editor again: the earlier windows and menu
// bar leave with the editor that built them.
TEST_F(EditorWindows, ReleasedOrRebuiltEditorLeavesOneSetOfWindows)
{
    // The fixture's own editor goes first, and the count is taken after that, so just the editor
    // built by the hooks is measured.
    delete Editor;
    Editor = nullptr;
    const size_t before = topElements().size();
    InstallIGMEditorHooks(true);
    // Entering twice without leaving must replace the editor: the root then holds before + 5
    // elements and not before + 10.
    LevelEditorHooks::OnLevelEnter(Level);
    LevelEditorHooks::OnLevelEnter(Level);
    ASSERT_NE(g_editor, nullptr);
    EXPECT_EQ(g_editor->m_level, Level);
    EXPECT_EQ(topElements().size(), before + 5);
    LevelEditorHooks::OnLevelExit();
    EXPECT_EQ(g_editor, nullptr);
    EXPECT_EQ(topElements().size(), before);
    // Removing the hooks sets both pointers to null, so OnLevelExit has to be called before this,
    // not after.
    InstallIGMEditorHooks(false);
    EXPECT_EQ(LevelEditorHooks::OnLevelEnter, nullptr);
    EXPECT_EQ(LevelEditorHooks::OnLevelExit, nullptr);
}

// Expected look of one property row. Both rectangles are relative to the tab that holds the row,
// and label is the visible text, without the "$" or "!" that a property's name may begin with.
struct EditorRowShape
{
    const wchar_t* label;
    EditorRect labelRect;
    EGUI_ELEMENT_TYPE control;
    EditorRect controlRect;
};

void expectEditorRow(const CProperty& row, const EditorRowShape& shape)
{
    SCOPED_TRACE(testing::Message() << vuz::core::stringc(row.m_name).c_str());
    ASSERT_NE(row.m_label, nullptr);
    ASSERT_NE(row.m_control, nullptr);
    EXPECT_STREQ(row.m_label->getText(), shape.label);
    EXPECT_EQ(row.m_label->getRelativePosition(), shape.labelRect);
    EXPECT_EQ(row.m_control->getType(), shape.control);
    EXPECT_EQ(row.m_control->getRelativePosition(), shape.controlRect);
    // The label's type isn't tested, so the cast relies on rows being built with static texts. The
    // colour is alpha first: 0xFF000000 is opaque black, and the override has to be switched on
    // for it to count.
    const auto* label = static_cast<const vuz::gui::IGUIStaticText*>(row.m_label);
    EXPECT_TRUE(label->isOverrideColorEnabled());
    EXPECT_EQ(label->getOverrideColor().color, 0xFF000000u);
}

// Runs a real trigger through the proxy and the editor, checking row order, layout, the tab of
// each row, the values shown and the resulting window size and place.
TEST_F(EditorWindows, TriggerGetsEightStandardRowsAndItsKindsOnCustom)
{
    using namespace vuz::gui;
    Editor->Init(Device, Level);
    CTriggerCameraLock lock;
    lock.m_rect = EditorRect(100, 200, 140, 260);
    TriggerObjectProxy* proxy = new TriggerObjectProxy();
    proxy->SetTrigger(&lock);
    Editor->m_currentObject = proxy;
    // The trigger was picked under the finger, at a point of the logic
    // screen right of the trigger, which shows at (44, 89) - (62, 115).
    Level->m_camera.m_x = static_cast<float>(CAMERA_WIDTH / 2);
    // With the camera half a view from the origin, the world's (0, 0) shows at the screen's top
    // left corner, so screen positions are world positions divided by 2.25: 100 / 2.25 is about 44
    // and 260 / 2.25 about 115.
    Level->m_camera.m_y = static_cast<float>(CAMERA_HEIGHT / 2);
    fingerAt(120, 90);
    Editor->CreateSelectedObjectProperties();

    // Wide controls sit 15 pixels below the top of their label; narrow ones stand beside it. The
    // next row begins 10 below a combo box and 5 below other controls: Type ends at 40, so Rect
    // starts at 50; Rect ends at 85, so ID starts at 90. The custom rows begin again at 5 because
    // they lie on another tab.
    const EditorRowShape shapes[] = {
        {L"Type", EditorRect(5, 5, 195, 25), EGUI_ELEMENT_COMBO_BOX, EditorRect(5, 20, 195, 40)},
        {L"Rect", EditorRect(5, 50, 195, 70), EGUI_ELEMENT_EDIT_BOX, EditorRect(5, 65, 195, 85)},
        {L"ID", EditorRect(5, 90, 105, 110), EGUI_ELEMENT_EDIT_BOX, EditorRect(105, 90, 195, 110)},
        {L"Player Count", EditorRect(5, 115, 105, 135), EGUI_ELEMENT_EDIT_BOX, EditorRect(105, 115, 195, 135)},
        {L"Easy", EditorRect(5, 140, 105, 160), EGUI_ELEMENT_CHECK_BOX, EditorRect(175, 140, 195, 160)},
        {L"Normal", EditorRect(5, 165, 105, 185), EGUI_ELEMENT_CHECK_BOX, EditorRect(175, 165, 195, 185)},
        {L"Hard", EditorRect(5, 190, 105, 210), EGUI_ELEMENT_CHECK_BOX, EditorRect(175, 190, 195, 210)},
        {L"Original", EditorRect(5, 215, 105, 235), EGUI_ELEMENT_CHECK_BOX, EditorRect(175, 215, 195, 235)},
        {L"Lock Type", EditorRect(5, 5, 195, 25), EGUI_ELEMENT_COMBO_BOX, EditorRect(5, 20, 195, 40)},
        {L"Lock Direction", EditorRect(5, 50, 195, 70), EGUI_ELEMENT_COMBO_BOX, EditorRect(5, 65, 195, 85)},
    };
    ASSERT_EQ(Editor->m_properties.size(), std::size(shapes));
    for (vuz::u32 i = 0; i < Editor->m_properties.size(); ++i) {
        const CProperty& row = Editor->m_properties[i];
        expectEditorRow(row, shapes[i]);
        EXPECT_EQ(row.m_control->getParent(), i < 8 ? Editor->m_standardTab : Editor->m_customTab);
        EXPECT_EQ(row.m_custom, i >= 8);
    }
    // The stored name keeps its "$", while the label reads just "Type". Code that looks a property
    // up by name needs the stored form.
    EXPECT_EQ(Editor->m_properties[0].m_name, L"$Type");
    // The kind is selected in the type list; the text fields carry the values.
    const auto* type = static_cast<IGUIComboBox*>(Editor->m_properties[0].m_control);
    EXPECT_EQ(type->getItemCount(), static_cast<vuz::u32>(TriggerObjectProxy::TYPE_COUNT));
    EXPECT_STREQ(type->getItem(static_cast<vuz::u32>(type->getSelected())), L"CameraLock");
    EXPECT_EQ(std::wstring(Editor->m_properties[2].m_control->getText()),
              std::wstring(proxy->GetStringProp(L"ID")[0].c_str()));

    // 235 + 5 below the standard rows; the window opens beside the object,
    // right of the finger, and as high as the screen lets it.
    const EditorRect window = Editor->m_propertiesWindow->getRelativePosition();
    // With a height of 290 and the bottom edge at 320, the top lies at 30. The left edge shows
    // that the finger counts too: beside the trigger alone it would be 62 + 16 = 78, not 136.
    EXPECT_EQ(window.getHeight(), 50 + 240);
    EXPECT_EQ(window.getWidth(), 200);
    EXPECT_NEAR(window.UpperLeftCorner.X, 120 + 16, 1);
    EXPECT_EQ(window.LowerRightCorner.Y, 320);
    // The tab control and both tabs get the same height, set by the taller tab, although the
    // custom tab holds just two rows here.
    for (IGUIElement* inner : {static_cast<IGUIElement*>(Editor->m_propertyTabs),
                               static_cast<IGUIElement*>(Editor->m_standardTab),
                               static_cast<IGUIElement*>(Editor->m_customTab)}) {
        const EditorRect r = inner->getRelativePosition();
        EXPECT_EQ(r.LowerRightCorner.Y, r.UpperLeftCorner.Y + 240 + 50);
    }
}

// Rows that would run off the 320 pixels' height start a second column
// where two fit beside the picked object; elsewhere the window keeps to the
// columns that fit on the roomier side and its rows scroll. Either way it
// opens 16 pixels beside the object, never over it, and on the screen.
TEST_F(EditorWindows, PropertiesOpenBesideTheObjectAtTheLeftMiddleAndRight)
{
    using vuz::gui::IGUIScrollBar;
    Editor->Init(Device, Level);
    // Two columns are 395 wide, one is 200, and a scroll bar adds 14. At x = 20 two columns end at
    // 20 + 16 + 395 = 431 and fit; at x = 100 they would end at 511, so one column scrolls. At x =
    // 300 the left side has 284 pixels against 164 on the right, so the window goes left. At 460
    // the left side has 444, enough for two columns.
    const struct
    {
        const char* where;
        // On the screen, 2.25 world pixels to a screen pixel from the world's origin.
        float x, y;
        int customRows;
        // Columns; rows scrolled; the window right of the object.
        int columns;
        bool scrolled;
        bool right;
    } cases[] = {
        {"left, many rows", 20.0f, 160.0f, 14, 2, false, true},
        {"left, at the menu bar", 100.0f, 30.0f, 14, 1, true, true},
        {"middle, many rows", 240.0f, 150.0f, 14, 1, true, true},
        {"middle right, many rows", 300.0f, 150.0f, 14, 1, true, false},
        {"right, many rows", 460.0f, 300.0f, 14, 2, false, false},
        {"middle, few rows", 240.0f, 150.0f, 2, 1, false, true},
        {"right, few rows", 440.0f, 20.0f, 2, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        // The attributes and position must be set before the rows are created. Fourteen integer
        // rows at 25 pixels each need 5 + 14 * 25 = 355 pixels, more than the screen's height; two
        // rows fit easily.
        test::TableProxy* proxy = select(ObjectProxy::PROXY_ACTOR);
        for (int i = 0; i < c.customRows; ++i)
            proxy->m_attributes.addInt(("FIELD_" + std::to_string(i)).c_str(), i, false);
        proxy->Position = vuz::core::vector3df(c.x * 2.25f, c.y * 2.25f, 0.0f);
        Level->m_camera.m_x = static_cast<float>(CAMERA_WIDTH / 2);
        Level->m_camera.m_y = static_cast<float>(CAMERA_HEIGHT / 2);
        Editor->CreateSelectedObjectProperties();
        // An actor has six standard rows, so index 6 is the first custom one. The checks below
        // depend on that.
        ASSERT_EQ(Editor->m_properties.size(), 6u + c.customRows);

        const EditorRect window = Editor->m_propertiesWindow->getAbsolutePosition();
        EXPECT_GE(window.UpperLeftCorner.X, 0);
        EXPECT_LE(window.LowerRightCorner.X, 480);
        EXPECT_GE(window.UpperLeftCorner.Y, IGMEditor::MENU_BAR_ROOM);
        EXPECT_LE(window.LowerRightCorner.Y, 320);
        // Turning world positions back into screen pixels may round, so the edge next to the
        // object is allowed to be one pixel off.
        const int x = static_cast<int>(c.x);
        if (c.right)
            EXPECT_NEAR(window.UpperLeftCorner.X, x + 16, 1);
        else
            EXPECT_NEAR(window.LowerRightCorner.X, x - 16, 1);
        EXPECT_EQ(window.getWidth(), 200 + (c.columns - 1) * 195 + (c.scrolled ? 14 : 0));

        // Every row of the window's, the later ones in a second column or
        // brought up by the custom tab's scroll bar.
        IGUIScrollBar* bar = nullptr;
        // The scroll bar exists just when the rows don't fit, as a child of the custom tab, so it
        // is searched for there and its absence is a valid result.
        for (IGUIElement* child : childrenOf(Editor->m_customTab))
            if (child->getType() == vuz::gui::EGUI_ELEMENT_SCROLL_BAR)
                bar = static_cast<IGUIScrollBar*>(child);
        ASSERT_EQ(bar != nullptr, c.scrolled);
        const CProperty& last = Editor->m_properties.getLast();
        if (bar) {
            // Before scrolling, the last row has to lie below the window's bottom edge; otherwise
            // the bar would have nothing to bring up.
            EXPECT_GT(last.m_control->getAbsolutePosition().LowerRightCorner.Y, window.LowerRightCorner.Y);
            const vuz::s32 firstTop = Editor->m_properties[6].m_label->getAbsolutePosition().UpperLeftCorner.Y;
            bar->setPos(bar->getMax());
            // The changed event is handed to the editor directly after the position is set. Rows
            // then move up by the bar's position, one pixel per unit, which is why the first
            // custom row ends up getMax() higher.
            EXPECT_TRUE(Editor->OnEvent(test::gui(vuz::gui::EGUI_EVENT_SCROLL_BAR_CHANGED, bar)));
            EXPECT_EQ(Editor->m_properties[6].m_label->getAbsolutePosition().UpperLeftCorner.Y,
                      firstTop - bar->getMax());
            // The standard tab's rows stay.
            EXPECT_EQ(Editor->m_properties[0].m_label->getRelativePosition().UpperLeftCorner.Y, 5);
        }
        // With a bar, the custom rows are now scrolled to the end, so rows above the tab are
        // passed over and the last one must be in view. Without a bar every row, standard ones
        // included, has to fit.
        for (vuz::u32 i = bar ? 6 : 0; i < Editor->m_properties.size(); ++i) {
            const EditorRect row = Editor->m_properties[i].m_control->getAbsolutePosition();
            if (bar && row.UpperLeftCorner.Y < Editor->m_customTab->getAbsolutePosition().UpperLeftCorner.Y)
                continue; // scrolled away above
            if (!bar || i + 1 == Editor->m_properties.size()) {
                EXPECT_LE(row.LowerRightCorner.Y, window.LowerRightCorner.Y) << i;
                EXPECT_LE(row.LowerRightCorner.X, window.LowerRightCorner.X) << i;
            }
        }
        // Labels in the first column start at 5 and in the second at 5 + 195 = 200, so a label at
        // 200 proves that a second column was used.
        int secondColumn = 0;
        for (vuz::u32 i = 0; i < Editor->m_properties.size(); ++i)
            secondColumn += Editor->m_properties[i].m_label->getRelativePosition().UpperLeftCorner.X == 200 ? 1 : 0;
        EXPECT_EQ(secondColumn > 0, c.columns > 1);
        EXPECT_EQ(Editor->m_propertyTabs->getRelativePosition().getWidth(),
                  198 + (c.columns - 1) * 195 + (c.scrolled ? 14 : 0));
    }
    // Cleared, the window is one column wide again, without a scroll bar.
    Editor->ClearPropertiesWindow();
    EXPECT_EQ(Editor->m_propertiesWindow->getRelativePosition().getWidth(), 200);
    EXPECT_TRUE(childrenOf(Editor->m_customTab).empty());
}

// A trigger picked in its middle: the window stands beside its whole
// rectangle, not over its right half.
TEST_F(EditorWindows, PropertiesOpenBesideATriggersWholeRectangle)
{
    Editor->Init(Device, Level);
    Level->m_camera.m_x = static_cast<float>(CAMERA_WIDTH / 2);
    Level->m_camera.m_y = static_cast<float>(CAMERA_HEIGHT / 2);
    // To the right of the first trigger there are 480 - 260 - 16 = 204 pixels, enough for the 200
    // wide window, which opens at 276. The second leaves just 164 there, so the window goes left
    // and starts at 24.
    const struct
    {
        const char* where;
        // The trigger on the screen (2.25 world pixels to one) and the finger in it.
        EditorRect shown;
        int fingerX, fingerY;
        int left;
    } cases[] = {
        {"right of it", EditorRect(200, 100, 260, 140), 230, 120, 260 + 16},
        {"left of it", EditorRect(240, 100, 300, 140), 270, 120, 240 - 16 - 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        CTriggerCameraLock lock;
        // Turns the wanted screen rectangle back into world pixels. The corners chosen give whole
        // numbers, such as 200 * 2.25 = 450 and 260 * 2.25 = 585, so the cast to int loses
        // nothing.
        lock.m_rect = EditorRect(static_cast<int>(c.shown.UpperLeftCorner.X * 2.25f),
                                 static_cast<int>(c.shown.UpperLeftCorner.Y * 2.25f),
                                 static_cast<int>(c.shown.LowerRightCorner.X * 2.25f),
                                 static_cast<int>(c.shown.LowerRightCorner.Y * 2.25f));
        TriggerObjectProxy* proxy = new TriggerObjectProxy();
        proxy->SetTrigger(&lock);
        // m_currentObject is assigned directly here, so a reference the editor still holds on an
        // earlier object has to be dropped first.
        if (Editor->m_currentObject)
            Editor->m_currentObject->drop();
        Editor->m_currentObject = proxy;
        fingerAt(c.fingerX, c.fingerY);
        Editor->CreateSelectedObjectProperties();
        const EditorRect window = Editor->m_propertiesWindow->getAbsolutePosition();
        EXPECT_NEAR(window.UpperLeftCorner.X, c.left, 1);
        EditorRect overlap = window;
        overlap.clipAgainst(c.shown);
        EXPECT_FALSE(overlap.isValid() && overlap.getArea() > 0) << "over the trigger";
        // The trigger is a local of this loop pass, and the selected proxy refers to it. The
        // selection is dropped before the trigger goes out of scope.
        Editor->DropSelection();
    }
}

// A "*" in front of a text marks the current choice and is removed from the item shown. Without a
// star nothing is selected, which reads as -1, and an empty list gives an empty box instead of a
// failure.
TEST_F(EditorWindows, ChoiceRowSelectsTheStarredText)
{
    struct Case
    {
        std::vector<std::wstring> texts;
        std::vector<std::wstring> items;
        vuz::s32 selected;
    };
    const Case cases[] = {
        {{L"A", L"*B", L"C"}, {L"A", L"B", L"C"}, 1},
        {{L"A", L"B"}, {L"A", L"B"}, -1},
        {{}, {}, -1},
    };
    Editor->Init(Device, Level);
    for (const Case& c : cases) {
        test::TableProxy* proxy = select(ObjectProxy::PROXY_PHY_BOX);
        // Texts are looked up by the full name, "$" included. A box proxy without attributes has
        // this one property, hence the single row expected.
        proxy->Texts[L"$Type"] = c.texts;
        Editor->CreateSelectedObjectProperties();
        ASSERT_EQ(Editor->m_properties.size(), 1u);
        const auto* box = static_cast<vuz::gui::IGUIComboBox*>(Editor->m_properties[0].m_control);
        std::vector<std::wstring> items;
        for (vuz::u32 i = 0; i < box->getItemCount(); ++i)
            items.push_back(box->getItem(i));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(box->getSelected(), c.selected);
    }
}

// The attribute's kind decides the control: a float gets a narrow edit box, a bool a check box,
// and a string a wide edit box below its label. A leading "!" makes the row read-only and isn't
// shown in the label.
TEST_F(EditorWindows, CustomRowsFollowTheirAttributeKinds)
{
    using namespace vuz::gui;
    Editor->Init(Device, Level);
    test::TableProxy* proxy = select(ObjectProxy::PROXY_PHY_LINE);
    proxy->m_attributes.addFloat("!Speed", 2.5f, false);
    proxy->m_attributes.addBool("Flying", true, false);
    proxy->m_attributes.addString("Name", "cow", false);
    proxy->Texts[L"!Speed"] = {L"2.5"};
    // Two texts are given for an edit box to show that it takes the first. Flying gets none: its
    // check mark comes from the attribute's own value.
    proxy->Texts[L"Name"] = {L"cow", L"ignored"};
    Editor->CreateSelectedObjectProperties();

    const EditorRowShape shapes[] = {
        {L"Speed", EditorRect(5, 5, 105, 25), EGUI_ELEMENT_EDIT_BOX, EditorRect(105, 5, 195, 25)},
        {L"Flying", EditorRect(5, 30, 105, 50), EGUI_ELEMENT_CHECK_BOX, EditorRect(175, 30, 195, 50)},
        {L"Name", EditorRect(5, 55, 195, 75), EGUI_ELEMENT_EDIT_BOX, EditorRect(5, 70, 195, 90)},
    };
    ASSERT_EQ(Editor->m_properties.size(), 1u + std::size(shapes));
    for (size_t i = 0; i < std::size(shapes); ++i) {
        // Row 0 is the standard $Type row of a line proxy, so the custom rows are shifted by one.
        const CProperty& row = Editor->m_properties[static_cast<vuz::u32>(i + 1)];
        expectEditorRow(row, shapes[i]);
        EXPECT_TRUE(row.m_custom);
        EXPECT_EQ(row.m_control->getParent(), Editor->m_customTab);
    }
    const CProperty& speed = Editor->m_properties[1];
    EXPECT_EQ(speed.m_name, L"!Speed");
    EXPECT_FALSE(speed.m_control->isEnabled());
    EXPECT_STREQ(speed.m_control->getText(), L"2.5");
    EXPECT_TRUE(Editor->m_properties[2].m_control->isEnabled());
    EXPECT_TRUE(static_cast<IGUICheckBox*>(Editor->m_properties[2].m_control)->isChecked());
    EXPECT_STREQ(Editor->m_properties[3].m_control->getText(), L"cow");
    // The custom tab is the taller: 90 + 5.
    EXPECT_EQ(Editor->m_propertiesWindow->getRelativePosition().getHeight(), 50 + 95);
}

// Calls getSelectionProperties directly, without Init, since the list depends on the proxy alone.
// Standard properties come first, in an order set by the proxy's kind, and the object's own
// attributes follow, marked custom.
TEST_F(EditorWindows, PropertyListsByProxyKind)
{
    struct Case
    {
        int type;
        std::vector<std::wstring> names;
    };
    // Kinds 4 and 7 are given as plain numbers: 4 gets just $Type, and 7 has no standard
    // properties at all, yet its own attribute is still listed. A null proxy gives an empty list.
    const Case cases[] = {
        {ObjectProxy::PROXY_TRIGGER,
         {L"$Type", L"Rect", L"ID", L"Player Count", L"Easy", L"Normal", L"Hard", L"Original"}},
        {ObjectProxy::PROXY_PHY_BOX, {L"$Type"}},
        {ObjectProxy::PROXY_PHY_LINE, {L"$Type"}},
        {ObjectProxy::PROXY_ACTOR, {L"Player Count", L"Easy", L"Normal", L"Hard", L"Original", L"Kill Me U Got Score:"}},
        {4, {L"$Type"}},
        {7, {}},
    };
    for (const Case& c : cases) {
        test::TableProxy proxy;
        proxy.m_type = c.type;
        proxy.m_attributes.addInt("own", 3, false);
        const vuz::core::array<Property> list = getSelectionProperties(&proxy);
        ASSERT_EQ(list.size(), c.names.size() + 1);
        for (vuz::u32 i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(std::wstring(list[i].m_name.c_str()), c.names[i]);
            EXPECT_TRUE(list[i].m_standard);
            EXPECT_FALSE(list[i].m_custom);
        }
        EXPECT_EQ(list.getLast().m_name, L"own");
        EXPECT_EQ(list.getLast().m_attributeType, vuz::io::EAT_INT);
        EXPECT_TRUE(list.getLast().m_custom);
        EXPECT_FALSE(list.getLast().m_standard);
    }
    EXPECT_EQ(getSelectionProperties(nullptr).size(), 0u);
}

// The second pass clears a window that is already empty and must end in the same state: both tabs
// still present but without children, and the height back at 43.
TEST_F(EditorWindows, ClearingTwiceLeavesTwoEmptyTabs)
{
    Editor->Init(Device, Level);
    select(ObjectProxy::PROXY_TRIGGER);
    Editor->CreateSelectedObjectProperties();
    // The custom tab is made active because the default would hide a reset: clearing must keep the
    // tab the user was on.
    Editor->m_propertyTabs->setActiveTab(1);
    for (int i = 0; i < 2; ++i) {
        Editor->ClearPropertiesWindow();
        EXPECT_EQ(Editor->m_properties.size(), 0u);
        ASSERT_EQ(Editor->m_propertyTabs->getTabCount(), 2);
        EXPECT_EQ(Editor->m_propertyTabs->getActiveTab(), 1);
        for (vuz::gui::IGUITab* tab : {Editor->m_standardTab, Editor->m_customTab})
            EXPECT_TRUE(tab->getChildren().empty());
        EXPECT_EQ(Editor->m_propertiesWindow->getRelativePosition().getHeight(), 43);
    }
}

} // namespace
