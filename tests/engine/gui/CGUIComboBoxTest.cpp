/*
 * Drives a combo box with button, mouse, key and wheel events and checks its selection, its child
 * elements and the change events its parent hears. The fixture builds a fresh environment for each
 * test, with a recording parent that notes the selection found at each change event, so a test can
 * tell a silent change from a reported one. The list box exists as a child just while it is open,
 * so tests look it up again after each step instead of keeping a pointer. Events mostly go
 * straight to the combo box, and a few tests use the environment to cover focus and routing.
 */
#include "engine/gui/FakeFont.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIComboBox.h"
#include "gui/CGUIEnvironment.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIListBox.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

const s32 COMBO_CHANGED = EGUI_EVENT_COMBO_BOX_CHANGED;

// A combo box at (20,30)-(120,50) in a recording parent, with a font whose
// "A" is 14 px high, so list rows are 18 px. The parent notes the selection
// each change event finds.
class GuiComboBox : public ::testing::Test
{
protected:
    // Font and button width are fixed in the skin before the combo box is added, because the
    // expected rectangles and row heights below are worked out from 14 and 15 and must not depend
    // on the skin's defaults.
    GuiComboBox()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          font(new test::FakeFont(8, 14))
    {
        os::Timer::setTime(1000);
        env->getSkin()->setFont(font, EGDF_DEFAULT);
        env->getSkin()->setSize(EGDS_WINDOW_BUTTON_WIDTH, 15);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 300, 300), &log);
        other = test::addRecording(env, env->getRootGUIElement(), "other", Rect(0, 250, 50, 290), &log);
        combo = static_cast<IGUIEnvironment*>(env)->addComboBox(Rect(20, 30, 120, 50), parent, 3);
        // The selection is read during the event, not after it, so the values in heard also prove
        // that the combo box updates its selection before it tells its parent.
        parent->onEvent = [this](const SEvent& event) {
            if (event.eventType == EET_GUI_EVENT && event.GUIEvent.caller == combo
                && event.GUIEvent.kind == COMBO_CHANGED)
                heard.push_back(combo->getSelected());
        };
    }
    ~GuiComboBox() override
    {
        // The environment goes first and takes the element tree with it. The parent, other and
        // combo pointers are not dropped here, since the tree holds them and the fixture took no
        // reference of its own.
        env->drop();
        font->drop();
        driver->drop();
    }

    void fill(const std::vector<const wchar_t*>& texts)
    {
        for (const wchar_t* text : texts)
            combo->addItem(text);
    }
    // Returns the first direct child of the given type, or null when there is none. The cast is
    // unchecked, so T must be the interface that belongs to the type passed in.
    template <typename T>
    T* child(EGUI_ELEMENT_TYPE type) const
    {
        for (IGUIElement* c : combo->getChildren())
            if (c->getType() == type)
                return static_cast<T*>(c);
        return nullptr;
    }
    IGUIButton* button() const { return child<IGUIButton>(EGUI_ELEMENT_BUTTON); }
    IGUIStaticText* shown() const { return child<IGUIStaticText>(EGUI_ELEMENT_STATIC_TEXT); }
    IGUIListBox* list() const { return child<IGUIListBox>(EGUI_ELEMENT_LIST_BOX); }
    // Sends the combo box the event its arrow button would cause, without any pointer position. It
    // opens a closed list and closes an open one.
    void clickButton() { combo->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, button())); }
    void keyDown(s32 code) { combo->OnEvent(test::key(code)); }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    test::FakeFont* font;
    test::EventLog log;
    test::RecordingElement* parent;
    test::RecordingElement* other;
    IGUIComboBox* combo;
    // The selection each change event found.
    std::vector<s32> heard;
};

TEST_F(GuiComboBox, TheEnvironmentAddsAnEmptyFieldWithAnArrowButton)
{
    EXPECT_EQ(EGUI_ELEMENT_COMBO_BOX, combo->getType());
    EXPECT_STREQ("comboBox", combo->getTypeName());
    EXPECT_EQ(3, combo->getID());
    EXPECT_TRUE(combo->isTabStop());
    EXPECT_EQ(-1, combo->getSelected());
    EXPECT_EQ(nullptr, combo->getText());
    ASSERT_NE(nullptr, button());
    EXPECT_TRUE(button()->isSubElement());
    EXPECT_FALSE(button()->isTabStop());
    // The button lies 2 px inside the field and is 15 px wide: its left edge is 20 + 100 - 2 - 15
    // = 103, where the text below ends, and its right edge is 118.
    EXPECT_EQ(Rect(20 + 100 - 2 - 15, 32, 118, 48), button()->getAbsolutePosition());
    ASSERT_NE(nullptr, shown());
    EXPECT_TRUE(shown()->isSubElement());
    EXPECT_EQ(Rect(22, 32, 20 + 100 - 2 - 15, 48), shown()->getAbsolutePosition());
    EXPECT_TRUE(shown()->isOverrideColorEnabled());
    EXPECT_EQ(nullptr, list());
}

TEST_F(GuiComboBox, TheFirstItemBecomesTheSelection)
{
    EXPECT_EQ(0u, combo->addItem(L"a"));
    EXPECT_EQ(0, combo->getSelected());
    EXPECT_STREQ(L"a", combo->getText());
    EXPECT_STREQ(L"a", shown()->getText());
    // A null text is stored as an empty string, so getItem returns null just for an index without
    // an item. Adding a second item leaves the selection at the first.
    EXPECT_EQ(1u, combo->addItem(nullptr));
    EXPECT_EQ(0, combo->getSelected());
    EXPECT_STREQ(L"", combo->getItem(1));
    EXPECT_EQ(nullptr, combo->getItem(2));
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiComboBox, RemovingItemsKeepsTheSelectedItemOrDropsTheSelection)
{
    fill({L"a", L"b", L"c"});
    combo->setSelected(2);
    // The selection follows the item and not the index: with "c" selected at 2, removing item 0
    // moves the selection to 1.
    combo->removeItem(0);
    EXPECT_EQ(1, combo->getSelected());
    EXPECT_STREQ(L"c", combo->getText());
    combo->removeItem(7);
    EXPECT_EQ(2u, combo->getItemCount());
    // Now the selected item itself goes. The selection becomes -1 and does not pass to a
    // neighbour, and the shown text is emptied with it.
    combo->removeItem(1);
    EXPECT_EQ(-1, combo->getSelected());
    EXPECT_EQ(nullptr, combo->getText());
    EXPECT_STREQ(L"", shown()->getText());

    // One item is left, so 1 is the first index past the end and -2 lies below the "nothing
    // selected" value.
    for (s32 index : {-2, 1}) {
        combo->setSelected(index);
        EXPECT_EQ(-1, combo->getSelected()) << index;
    }
    combo->setSelected(0);
    combo->clear();
    EXPECT_EQ(0u, combo->getItemCount());
    EXPECT_EQ(-1, combo->getSelected());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiComboBox, TheOpenListShowsUpToFiveRowsBelowTheField)
{
    struct Case
    {
        int items;
        s32 height;
    };
    // Seven items are capped at five rows, 90 px, so the list spans y 50 to 140. An empty combo
    // box still opens a list one row high.
    const Case cases[] = {{7, 5 * 18}, {0, 18}, {2, 2 * 18}};
    for (const Case& c : cases) {
        combo->clear();
        for (int i = 0; i < c.items; ++i)
            combo->addItem(core::stringw(i).c_str());
        clickButton();
        IGUIListBox* open = list();
        ASSERT_NE(nullptr, open) << c.items;
        EXPECT_EQ(Rect(20, 50, 120, 50 + c.height), open->getAbsolutePosition()) << c.items;
        EXPECT_TRUE(open->isSubElement());
        EXPECT_EQ(static_cast<u32>(c.items), open->getItemCount());
        // In the empty case both sides are -1. Otherwise both are 0, as the first item added was
        // selected.
        EXPECT_EQ(combo->getSelected(), open->getSelected());
        // Opening hands the focus to the list and closing gives it back to the combo box. Without
        // the second step the keys would no longer reach the combo box.
        EXPECT_EQ(static_cast<IGUIElement*>(open), env->getFocus());
        clickButton();
        EXPECT_EQ(nullptr, list()) << c.items;
        EXPECT_EQ(static_cast<IGUIElement*>(combo), env->getFocus());
    }
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiComboBox, AChoiceInTheListClosesItAndReportsEvenTheSameItem)
{
    fill({L"a", L"b", L"c"});
    // Row 1 of the list, 18 px rows from y 50.
    for (s32 y : {50 + 18 + 5, 50 + 18 + 5}) {
        // A release on the field, with no press before it, is enough to open the list.
        combo->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 60, 40));
        ASSERT_NE(nullptr, list());
        os::Timer::setTime(os::Timer::getTime() + 100);
        // The point y = 73 lies in row 1, which covers 68 to 86.
        EXPECT_TRUE(combo->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 60, y)));
        EXPECT_EQ(nullptr, list());
        EXPECT_EQ(static_cast<IGUIElement*>(combo), env->getFocus());
    }
    // The second round picks the item that is already selected and is reported all the same,
    // unlike the key presses tested below, which report real changes only.
    EXPECT_EQ((std::vector<s32>{1, 1}), heard);
    EXPECT_STREQ(L"b", combo->getText());
}

TEST_F(GuiComboBox, AChoicePostedThroughTheEnvironmentClosesTheList)
{
    fill({L"a", L"b", L"c"});
    clickButton();
    // These events enter at the environment, so they must find their own way to the open list. The
    // point y = 91 lies in row 2, which covers 86 to 104.
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 60, 50 + 2 * 18 + 5));
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_LEFT_UP, 60, 50 + 2 * 18 + 5));
    EXPECT_EQ(nullptr, list());
    EXPECT_EQ((std::vector<s32>{2}), heard);
}

TEST_F(GuiComboBox, TheFocusLeavingForAnotherElementClosesTheListWithoutAChange)
{
    fill({L"a", L"b"});
    clickButton();
    ASSERT_NE(nullptr, list());
    // The list must hold the focus first, so that the next call takes it away to an element
    // outside the combo box.
    env->setFocus(list());
    env->setFocus(other);
    EXPECT_EQ(nullptr, list());
    EXPECT_EQ(static_cast<IGUIElement*>(other), env->getFocus());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiComboBox, KeysMoveTheSelectionAndReportOnlyChanges)
{
    fill({L"a", L"b", L"c"});
    struct Case
    {
        s32 code;
        s32 from;
        s32 to;
    };
    // The selection stops at both ends instead of wrapping round. With three items, page down from
    // 0 goes past the end and is held at 2.
    const Case cases[] = {{KEY_DOWN, 0, 1},  {KEY_DOWN, 2, 2}, {KEY_UP, 0, 0},    {KEY_UP, 2, 1},
                          {KEY_PRIOR, 2, 0}, {KEY_NEXT, 0, 2}, {KEY_HOME, 1, 0}, {KEY_END, 1, 2}};
    for (const Case& c : cases) {
        combo->setSelected(c.from);
        // Cleared after the selection is set up, so that heard holds what the key alone caused.
        heard.clear();
        keyDown(c.code);
        EXPECT_EQ(c.to, combo->getSelected()) << c.code << " from " << c.from;
        EXPECT_EQ(c.to == c.from ? std::vector<s32>{} : std::vector<s32>{c.to}, heard)
            << c.code << " from " << c.from;
    }
    // A key the combo box has no use for is declined, so that other elements may still take it.
    EXPECT_FALSE(combo->OnEvent(test::key(KEY_LEFT)));
}

TEST_F(GuiComboBox, PageUpOnAnEmptyComboBoxSelectsNothing)
{
    // With no items the lowest index, 0, would name an item that does not exist, so the selection
    // has to stay at -1.
    keyDown(KEY_PRIOR);
    EXPECT_EQ(-1, combo->getSelected());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiComboBox, SpaceOrReturnReleasedTogglesTheListAndEscapeClosesIt)
{
    fill({L"a"});
    // The press merely pushes the arrow button in. The list opens on the release, which the last
    // argument of test::key marks with false.
    EXPECT_TRUE(combo->OnEvent(test::key(KEY_SPACE)));
    EXPECT_TRUE(button()->isPressed());
    EXPECT_TRUE(combo->OnEvent(test::key(KEY_SPACE, false, false, false)));
    ASSERT_NE(nullptr, list());
    EXPECT_FALSE(button()->isPressed());
    EXPECT_TRUE(combo->OnEvent(test::key(KEY_ESCAPE)));
    EXPECT_EQ(nullptr, list());
    combo->OnEvent(test::key(KEY_RETURN, false, false, false));
    EXPECT_NE(nullptr, list());
    combo->OnEvent(test::key(KEY_RETURN, false, false, false));
    EXPECT_EQ(nullptr, list());
    EXPECT_TRUE(heard.empty());
}

TEST_F(GuiComboBox, TheWheelStepsThroughTheItems)
{
    fill({L"a", L"b"});
    SEvent wheel = test::mouse(EMIE_MOUSE_WHEEL, 60, 40);
    // A negative step moves down the list. The first goes from 0 to 1, the second finds the end
    // and reports nothing, and the positive step returns to 0, which leaves 1 and 0 in heard.
    wheel.wheel = -1.0f;
    combo->OnEvent(wheel);
    combo->OnEvent(wheel);
    wheel.wheel = 1.0f;
    combo->OnEvent(wheel);
    EXPECT_EQ(0, combo->getSelected());
    EXPECT_EQ((std::vector<s32>{1, 0}), heard);
}

TEST_F(GuiComboBox, TheShownTextIsHighlightedWhileTheComboBoxOrItsListHasTheFocus)
{
    fill({L"a"});
    IGUISkin* skin = env->getSkin();
    env->setFocus(other);
    // The colour of the shown text is updated while drawing, so a check needs a drawAll after the
    // focus has moved.
    env->drawAll();
    EXPECT_EQ(skin->getColor(EGDC_BUTTON_TEXT), shown()->getOverrideColor());
    env->setFocus(combo);
    env->drawAll();
    EXPECT_EQ(skin->getColor(EGDC_HIGHLIGHT_TEXT), shown()->getOverrideColor());
    env->setFocus(other);
    env->drawAll();
    // Here the focus goes to the opened list, not to the combo box, and the highlight must appear
    // just the same.
    clickButton();
    env->drawAll();
    EXPECT_EQ(skin->getColor(EGDC_HIGHLIGHT_TEXT), shown()->getOverrideColor());
    env->setFocus(other);
    env->drawAll();
    EXPECT_EQ(skin->getColor(EGDC_BUTTON_TEXT), shown()->getOverrideColor());
}

TEST_F(GuiComboBox, SavingAndLoadingKeepsItemsSelectionAndAlignment)
{
    fill({L"red", L"green", L"blue"});
    combo->setSelected(1);
    combo->setTextAlignment(EGUI_ALIGN_CENTER, EGUI_ALIGN_LOWER_RIGHT);
    io::CAttributes* attributes = new io::CAttributes(driver);
    combo->serializeAttributes(attributes, nullptr);
    EXPECT_EQ(3, attributes->getAttributeAsInt("ItemCount"));
    EXPECT_EQ(1, attributes->getAttributeAsInt("Selected"));
    EXPECT_EQ(core::stringw(L"blue"), attributes->getAttributeAsStringW("Item2Text"));

    IGUIComboBox* copy = static_cast<IGUIEnvironment*>(env)->addComboBox(Rect(0, 0, 80, 20), parent);
    // The old item shows that loading replaces the items: appending would give four.
    copy->addItem(L"old");
    copy->deserializeAttributes(attributes, nullptr);
    ASSERT_EQ(3u, copy->getItemCount());
    EXPECT_STREQ(L"green", copy->getText());
    EXPECT_STREQ(L"blue", copy->getItem(2));
    // The alignment is checked by saving the copy again and comparing the names written.
    io::CAttributes* again = new io::CAttributes(driver);
    copy->serializeAttributes(again, nullptr);
    EXPECT_STREQ("center", again->getAttributeAsEnumeration("HTextAlign"));
    EXPECT_STREQ("lowerRight", again->getAttributeAsEnumeration("VTextAlign"));
    again->drop();
    attributes->drop();
}

TEST_F(GuiComboBox, AnItemCountBeyondTheSavedItemsReadsOnlyThoseThere)
{
    struct Case
    {
        s32 count;
        u32 items;
        s32 selected;
    };
    // The huge count has to stop at the first missing text, after two items, and the negative one
    // reads none. The saved selection 5 fits no case, so the result is what adding items gives: 0
    // with items, -1 without.
    const Case cases[] = {{0x7FFFFFFF, 2, 0}, {-3, 0, -1}, {1, 1, 0}};
    for (const Case& c : cases) {
        io::CAttributes* in = new io::CAttributes(driver);
        in->addInt("ItemCount", c.count, false);
        in->addString("Item0Text", L"x", false);
        in->addString("Item1Text", L"y", false);
        in->addInt("Selected", 5, false);
        // This names no alignment, and loading the items must get past it.
        in->addEnum("HTextAlign", "sideways", GUIAlignmentNames, false);
        combo->deserializeAttributes(in, nullptr);
        EXPECT_EQ(c.items, combo->getItemCount()) << c.count;
        EXPECT_EQ(c.selected, combo->getSelected()) << c.count;
        in->drop();
    }
}

} // namespace
