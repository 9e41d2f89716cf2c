/*
 * Exercises the GUI message box: layout, focus, keys, clicks, modal use, attributes and life
 * without a skin. The fixture builds an environment on a recording driver with a fixed-size font,
 * so pixel positions can be worked out by hand, and puts the boxes under a recording parent. A
 * choice travels from a key or button event into the box and on to that parent, whose handler
 * stores it in vectors the tests compare. The box leaves the tree when a choice is made, so a test
 * that looks at it afterwards grabs it first and drops it at the end.
 */
#include "GuiTestSupport.h"
#include "engine/gui/FakeFont.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUIMessageBox.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIStaticText.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

const s32 YES_NO = EMBF_YES | EMBF_NO;

// What a script of keys does to a box.
struct KeyStep
{
    s32 key;
    bool down;
};

// Boxes go into a recording parent of 280 x 400 at (20, 10), inside the
// screen, which clips the box. The skin gives boxes of 260 x 200, buttons of
// 80 x 30 and title-bar buttons 15 wide; the default font draws glyphs 8 wide
// and lines 12 high, so a message line of 180 holds 22 glyphs.
class GuiMessageBox : public ::testing::Test
{
protected:
    // Members are initialised in declaration order, so the driver exists before the environment
    // that receives it. hub is the same environment seen through its interface.
    GuiMessageBox()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env),
          font(new test::FakeFont(8, 12))
    {
        // The engine timer is global, so each test starts it from a known time.
        os::Timer::setTime(0);
        env->getSkin()->setFont(font, EGDF_DEFAULT);
        env->getSkin()->setSize(EGDS_MESSAGE_BOX_WIDTH, 260);
        parent = test::addRecording(env, env, "parent", Rect(20, 10, 300, 410), &log);
        // Keeps the choices alone: the range test takes the kinds from YES to CANCEL, so it
        // depends on the message box kinds standing side by side in the enum. Other events still
        // reach the log, but not the vectors.
        recordingParent()->onEvent = [this](const SEvent& e) {
            if (e.eventType != EET_GUI_EVENT || e.GUIEvent.kind < EGUI_EVENT_MESSAGE_BOX_YES
                || e.GUIEvent.kind > EGUI_EVENT_MESSAGE_BOX_CANCEL)
                return;
            choices.push_back(e.GUIEvent.kind);
            callers.push_back(e.GUIEvent.caller);
            // The choice arrives while the box is still in the tree.
            boxStillThere.push_back(e.GUIEvent.caller && e.GUIEvent.caller->getParent() != nullptr);
        };
    }
    ~GuiMessageBox() override
    {
        // The environment goes first, while the log its elements write to is still alive. The font
        // and the driver follow, since the test holds its own references to them.
        env->drop();
        font->drop();
        driver->drop();
    }

    IGUIWindow* add(s32 flags, const wchar_t* text = L"Sure?", bool modal = false)
    {
        return hub->addMessageBox(L"Question", text, modal, flags, parent, 7);
    }
    test::RecordingElement* recordingParent() { return static_cast<test::RecordingElement*>(parent); }
    // The box's visible button with the text, or null.
    static IGUIButton* button(const IGUIElement* box, const wchar_t* text)
    {
        // Looks at direct children and returns the first whose type and full text match. The type
        // check is what makes the cast valid.
        for (IGUIElement* child : box->getChildren())
            if (child->getType() == EGUI_ELEMENT_BUTTON && std::wstring(child->getText()) == text)
                return static_cast<IGUIButton*>(child);
        return nullptr;
    }
    // The first static text child is the message. The result is null for a box built without
    // controls, which the test without a skin relies on.
    static IGUIStaticText* message(const IGUIElement* box)
    {
        for (IGUIElement* child : box->getChildren())
            if (child->getType() == EGUI_ELEMENT_STATIC_TEXT)
                return static_cast<IGUIStaticText*>(child);
        return nullptr;
    }
    // Compares pointers with the direct children and does not touch the box itself. A modal box
    // would not be found, as its parent is the screen.
    bool inParent(const IGUIElement* box) const
    {
        for (IGUIElement* child : parent->getChildren())
            if (child == box)
                return true;
        return false;
    }
    // Space down and up on the button, as a key press clicks it.
    static void click(IGUIButton* button)
    {
        // The last argument tells whether the key is down. The box may leave the tree during the
        // second call, so without a reference neither it nor its buttons may be used afterwards.
        button->OnEvent(test::key(KEY_SPACE, false, false, true));
        button->OnEvent(test::key(KEY_SPACE, false, false, false));
    }

    test::EventLog log;
    std::vector<s32> choices;
    // Kept for comparison; a caller may be gone by the time a test reads its pointer.
    std::vector<IGUIElement*> callers;
    std::vector<bool> boxStillThere;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    test::FakeFont* font;
    IGUIElement* parent;
};

TEST_F(GuiMessageBox, YesAndNoSitCentredUnderTheMessageAndYesTakesTheFocus)
{
    IGUIWindow* box = add(YES_NO);
    ASSERT_NE(nullptr, box);
    EXPECT_EQ(EGUI_ELEMENT_MESSAGE_BOX, box->getType());
    EXPECT_STREQ("messageBox", box->getTypeName());
    EXPECT_STREQ(L"Question", box->getText());
    EXPECT_EQ(7, box->getID());
    // One line of 12: 12 + 17 + 75 high, centred in the 400 of the parent.
    EXPECT_EQ(Rect(10, 148, 270, 252), box->getRelativePosition());

    IGUIStaticText* text = message(box);
    ASSERT_NE(nullptr, text);
    EXPECT_STREQ(L"Sure?", text->getText());
    EXPECT_TRUE(text->isWordWrapEnabled());
    EXPECT_TRUE(text->isSubElement());
    // The message is 180 wide, so its left edge is (260 - 180) / 2 = 40, and one line of 12 ends
    // at 32 + 12 = 44.
    EXPECT_EQ(Rect(40, 32, 220, 44), text->getRelativePosition());

    IGUIButton* yes = button(box, L"Yes");
    IGUIButton* no = button(box, L"No");
    ASSERT_NE(nullptr, yes);
    ASSERT_NE(nullptr, no);
    // Two buttons of 80 with their gaps of 15 centred in 260.
    EXPECT_EQ(Rect(35, 59, 115, 89), yes->getRelativePosition());
    // Each button counts 95 with its gap: the row starts at (260 - 2 * 95) / 2 = 35 and the second
    // button at 35 + 95 = 130.
    EXPECT_EQ(Rect(130, 59, 210, 89), no->getRelativePosition());
    EXPECT_TRUE(yes->isSubElement());
    EXPECT_EQ(nullptr, button(box, L"OK"));
    EXPECT_EQ(nullptr, button(box, L"Cancel"));
    // Yes has the focus because the box has neither OK nor Cancel, which would come before it.
    EXPECT_TRUE(hub->hasFocus(yes));
}

TEST_F(GuiMessageBox, TheFirstButtonInOrderOkCancelYesNoTakesTheFocus)
{
    struct Case
    {
        s32 flags;
        const wchar_t* focused; // null: the box itself
        // Expected buttons from left to right. The box fixes this order; how the flags are
        // combined has no influence, as they are bits.
        std::vector<const wchar_t*> shown;
    } cases[] = {
        {EMBF_OK | EMBF_CANCEL | EMBF_YES | EMBF_NO, L"OK", {L"OK", L"Cancel", L"Yes", L"No"}},
        {EMBF_NO | EMBF_CANCEL, L"Cancel", {L"Cancel", L"No"}},
        {EMBF_NO, L"No", {L"No"}},
        {0, nullptr, {}},
    };
    for (const Case& c : cases) {
        IGUIWindow* box = add(c.flags);
        // The cast gives both branches the common type IGUIElement*. A button that was not made
        // shows up as null in the next check.
        IGUIElement* expected = c.focused ? static_cast<IGUIElement*>(button(box, c.focused)) : box;
        ASSERT_NE(nullptr, expected) << c.flags;
        EXPECT_TRUE(hub->hasFocus(expected)) << c.flags;
        // Left to right in the order of the flags, each 95 after the last.
        s32 left = (260 - static_cast<s32>(c.shown.size()) * 95) / 2;
        // Four buttons need 380 and start at (260 - 380) / 2 = -60, left of the box itself; a
        // single one starts at 165 / 2 = 82 after integer division.
        for (const wchar_t* name : c.shown) {
            IGUIButton* b = button(box, name);
            ASSERT_NE(nullptr, b) << c.flags;
            EXPECT_EQ(left, b->getRelativePosition().UpperLeftCorner.X) << c.flags;
            left += 95;
        }
        box->remove();
    }
}

// The other two title-bar buttons are taken out of the tree rather than hidden: the window still
// returns them, and their null parent shows that they left.
TEST_F(GuiMessageBox, OnlyTheCloseButtonOfTheTitleBarStays)
{
    IGUIWindow* box = add(EMBF_OK);
    EXPECT_EQ(box, box->getCloseButton()->getParent());
    EXPECT_TRUE(box->getCloseButton()->isVisible());
    EXPECT_EQ(nullptr, box->getMinimizeButton()->getParent());
    EXPECT_EQ(nullptr, box->getMaximizeButton()->getParent());
}

// The box grows by 12 for each wrapped line. The long text has five words of 10 glyphs; two words
// and a space take 21 of the 22 glyphs, so it breaks into 2 + 2 + 1 words, three lines.
TEST_F(GuiMessageBox, ALongMessageMakesTheBoxTallerAndKeepsItCentredVertically)
{
    struct Case
    {
        const wchar_t* text;
        s32 lines;
    } cases[] = {
        {L"", 1}, // an empty message still takes its line
        {L"Sure?", 1},
        {L"aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee", 3},
    };
    for (const Case& c : cases) {
        IGUIWindow* box = add(EMBF_OK, c.text);
        // For three lines this is 36 + 17 + 75 = 128, with the top at (400 - 128) / 2 = 136 and
        // the OK button at 47 + 36 = 83.
        const s32 height = 12 * c.lines + 17 + 75;
        const s32 top = (400 - height) / 2;
        EXPECT_EQ(Rect(10, top, 270, top + height), box->getRelativePosition()) << c.lines;
        EXPECT_EQ(12 * c.lines, message(box)->getRelativePosition().getHeight()) << c.lines;
        EXPECT_EQ(47 + 12 * c.lines, button(box, L"OK")->getRelativePosition().UpperLeftCorner.Y) << c.lines;
        box->remove();
    }
}

// Plays key scripts straight into the box. A press pushes the button of its key; a release makes
// the choice of the released key, provided a push came before. So Y down followed by N up chooses
// No, while a lone release chooses nothing.
TEST_F(GuiMessageBox, KeysPushButtonsAndTheirReleaseChooses)
{
    struct Case
    {
        const char* name;
        s32 flags;
        std::vector<KeyStep> keys;
        // The kinds the parent must receive, in order; empty means the box must still be there.
        std::vector<s32> chosen;
        // The pushed button left down, or null.
        const wchar_t* pushed;
    } cases[] = {
        {"Return without OK does nothing", YES_NO, {{KEY_RETURN, true}, {KEY_RETURN, false}}, {}, nullptr},
        {"Y chooses Yes", YES_NO, {{KEY_KEY_Y, true}, {KEY_KEY_Y, false}}, {EGUI_EVENT_MESSAGE_BOX_YES}, nullptr},
        {"N chooses No", YES_NO, {{KEY_KEY_N, true}, {KEY_KEY_N, false}}, {EGUI_EVENT_MESSAGE_BOX_NO}, nullptr},
        {"Return chooses OK", EMBF_OK, {{KEY_RETURN, true}, {KEY_RETURN, false}}, {EGUI_EVENT_MESSAGE_BOX_OK},
         nullptr},
        {"Escape chooses Cancel", EMBF_OK | EMBF_CANCEL, {{KEY_ESCAPE, true}, {KEY_ESCAPE, false}},
         {EGUI_EVENT_MESSAGE_BOX_CANCEL}, nullptr},
        {"Escape without buttons closes", 0, {{KEY_ESCAPE, true}, {KEY_ESCAPE, false}},
         {EGUI_EVENT_MESSAGE_BOX_CANCEL}, nullptr},
        {"Escape takes back Return", EMBF_OK, {{KEY_RETURN, true}, {KEY_ESCAPE, true}, {KEY_RETURN, false}}, {},
         nullptr},
        {"Y without Yes does nothing", EMBF_NO, {{KEY_KEY_Y, true}, {KEY_KEY_Y, false}}, {}, nullptr},
        {"a release without a press does nothing", YES_NO, {{KEY_KEY_Y, false}, {KEY_RETURN, false}}, {},
         nullptr},
        {"a press alone only pushes", YES_NO, {{KEY_KEY_N, true}}, {}, L"No"},
        {"Return then Escape leaves Cancel unpushed", EMBF_OK | EMBF_CANCEL,
         {{KEY_RETURN, true}, {KEY_ESCAPE, true}}, {}, nullptr},
        {"another key's release after a push", YES_NO, {{KEY_KEY_Y, true}, {KEY_KEY_N, false}},
         {EGUI_EVENT_MESSAGE_BOX_NO}, nullptr},
    };
    for (const Case& c : cases) {
        choices.clear();
        boxStillThere.clear();
        IGUIWindow* box = add(c.flags);
        // A choice takes the box out of the tree; this reference keeps it valid for the checks
        // below.
        box->grab();
        for (const KeyStep& k : c.keys)
            box->OnEvent(test::key(k.key, false, false, k.down));
        EXPECT_EQ(c.chosen, choices) << c.name;
        // One true per expected choice, so the comparison also covers their number.
        EXPECT_EQ(std::vector<bool>(c.chosen.size(), true), boxStillThere) << c.name;
        EXPECT_EQ(c.chosen.empty(), inParent(box)) << c.name;
        for (const wchar_t* name : {L"OK", L"Cancel", L"Yes", L"No"}) {
            IGUIButton* b = button(box, name);
            // The pushed state matters only while the box stays. With no name in pushed, each
            // button present must be up.
            if (b && c.chosen.empty()) {
                EXPECT_EQ(c.pushed && std::wstring(c.pushed) == name, b->isPressed()) << c.name;
            }
        }
        // Takes out a box that made no choice; one that did has already left. The drop then gives
        // back the test's own reference.
        box->remove();
        box->drop();
    }
}

TEST_F(GuiMessageBox, KeysReachTheBoxThroughItsFocusedButton)
{
    IGUIWindow* box = add(YES_NO);
    // The environment hands the key to the focused Yes button, which lets it through to the box.
    // The box is not grabbed, so its pointer is not used after the release.
    env->postEventFromUser(test::key(KEY_KEY_Y, false, false, true));
    EXPECT_TRUE(button(box, L"Yes")->isPressed());
    env->postEventFromUser(test::key(KEY_KEY_Y, false, false, false));
    EXPECT_EQ(std::vector<s32>{EGUI_EVENT_MESSAGE_BOX_YES}, choices);
    EXPECT_TRUE(parent->getChildren().empty());
}

// The title bar's close button counts as Cancel. The log is not cleared between cases, so the last
// check, which looks for the gui4 entry of a closed element, covers the cases run so far.
TEST_F(GuiMessageBox, EachButtonsClickTellsTheParentThenTheBoxLeaves)
{
    struct Case
    {
        const wchar_t* button; // null: the close button
        s32 kind;
    } cases[] = {
        {L"OK", EGUI_EVENT_MESSAGE_BOX_OK},
        {L"Cancel", EGUI_EVENT_MESSAGE_BOX_CANCEL},
        {L"Yes", EGUI_EVENT_MESSAGE_BOX_YES},
        {L"No", EGUI_EVENT_MESSAGE_BOX_NO},
        {nullptr, EGUI_EVENT_MESSAGE_BOX_CANCEL},
    };
    for (const Case& c : cases) {
        choices.clear();
        callers.clear();
        boxStillThere.clear();
        IGUIWindow* box = add(EMBF_OK | EMBF_CANCEL | EMBF_YES | EMBF_NO);
        // The pointer is compared after the box has left; holding the box keeps its address from
        // being reused meanwhile.
        box->grab();
        click(c.button ? button(box, c.button) : box->getCloseButton());
        EXPECT_EQ(std::vector<s32>{c.kind}, choices);
        EXPECT_EQ(std::vector<IGUIElement*>{box}, callers);
        EXPECT_EQ(std::vector<bool>{true}, boxStillThere);
        EXPECT_FALSE(inParent(box));
        // No close event follows the choice.
        EXPECT_EQ(0, std::count(log.begin(), log.end(), "parent:gui4"));
        box->drop();
    }
}

TEST_F(GuiMessageBox, OtherClicksAndADisabledBoxGoToTheWindowsHandling)
{
    IGUIWindow* box = add(YES_NO);
    IGUIButton* stranger = hub->addButton(Rect(0, 0, 5, 5), parent);
    // Drops what was logged while the box and the button were made, so that the five events below
    // stand alone.
    log.clear();
    EXPECT_FALSE(box->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, stranger)));
    // This box has no OK or Cancel button. An event without a caller must not be matched with an
    // absent button and count as a choice.
    EXPECT_FALSE(box->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, nullptr)));

    box->setEnabled(false);
    box->OnEvent(test::gui(EGUI_EVENT_BUTTON_CLICKED, button(box, L"Yes")));
    box->OnEvent(test::key(KEY_KEY_Y, false, false, true));
    box->OnEvent(test::key(KEY_KEY_Y, false, false, false));
    // gui5 is a clicked button and key89 the Y key: the stranger's click, the one without a
    // caller, then the Yes click and both halves of Y on the disabled box.
    EXPECT_EQ((test::EventLog{"parent:gui5", "parent:gui5", "parent:gui5", "parent:key89", "parent:key89"}), log);
    EXPECT_TRUE(choices.empty());
    EXPECT_FALSE(button(box, L"Yes")->isPressed());
    EXPECT_TRUE(inParent(box));
}

TEST_F(GuiMessageBox, AModalBoxTakesItsScreenAlongWhenItLeaves)
{
    // The given parent holds a modal screen, and the screen holds the box. The screen covers the
    // parent from its origin, so the box stands at the same 10 and 148 as without it.
    IGUIWindow* box = add(EMBF_OK, L"Sure?", true);
    IGUIElement* screen = box->getParent();
    ASSERT_NE(parent, screen);
    EXPECT_EQ(EGUI_ELEMENT_MODAL_SCREEN, screen->getType());
    EXPECT_EQ(parent, screen->getParent());
    // Centred on the parent given, not on the screen.
    EXPECT_EQ(10, box->getRelativePosition().UpperLeftCorner.X);
    EXPECT_EQ(148, box->getRelativePosition().UpperLeftCorner.Y);

    // The screen leaves together with its last child, so a parent without children shows that both
    // are gone.
    click(button(box, L"OK"));
    // The screen passes the choice on to its own parent.
    EXPECT_EQ(std::vector<s32>{EGUI_EVENT_MESSAGE_BOX_OK}, choices);
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(GuiMessageBox, TheFactoryMakesAnEmptyBoxOnlyWithASkin)
{
    IGUIElement* made = hub->addGUIElement("messageBox", parent);
    ASSERT_NE(nullptr, made);
    EXPECT_EQ(EGUI_ELEMENT_MESSAGE_BOX, made->getType());
    EXPECT_EQ(parent, made->getParent());
    EXPECT_STREQ(L"", made->getText());
    // Even an empty message has its static text; without it message() would return null here.
    EXPECT_STREQ(L"", message(made)->getText());
    EXPECT_EQ(nullptr, button(made, L"OK"));
}

TEST_F(GuiMessageBox, AttributesCarryTheButtonsAndTheMessage)
{
    IGUIWindow* box = add(EMBF_CANCEL | EMBF_NO, L"Leave?");
    io::CAttributes* list = new io::CAttributes(nullptr);
    box->serializeAttributes(list, nullptr);
    EXPECT_FALSE(list->getAttributeAsBool("OkayButton"));
    EXPECT_TRUE(list->getAttributeAsBool("CancelButton"));
    EXPECT_FALSE(list->getAttributeAsBool("YesButton"));
    EXPECT_TRUE(list->getAttributeAsBool("NoButton"));
    EXPECT_STREQ(L"Leave?", list->getAttributeAsStringW("MessageText").c_str());
    EXPECT_STREQ(L"Question", list->getAttributeAsStringW("Caption").c_str());
    EXPECT_EQ(7, list->getAttributeAsInt("Id"));

    // Starts with the opposite flags, so reading the list has to take away OK and Yes and bring in
    // Cancel and No.
    IGUIElement* copy = add(EMBF_OK | EMBF_YES, L"");
    copy->deserializeAttributes(list, nullptr);
    EXPECT_EQ(nullptr, button(copy, L"OK"));
    EXPECT_EQ(nullptr, button(copy, L"Yes"));
    ASSERT_NE(nullptr, button(copy, L"Cancel"));
    ASSERT_NE(nullptr, button(copy, L"No"));
    EXPECT_STREQ(L"Leave?", message(copy)->getText());
    EXPECT_STREQ(L"Question", copy->getText());
    EXPECT_EQ(box->getRelativePosition(), copy->getRelativePosition());
    EXPECT_EQ(button(box, L"No")->getRelativePosition(), button(copy, L"No")->getRelativePosition());
    // The buttons left go with their flags: the close button, Cancel and No.
    s32 buttons = 0;
    for (IGUIElement* child : copy->getChildren())
        if (child->getType() == EGUI_ELEMENT_BUTTON)
            ++buttons;
    EXPECT_EQ(3, buttons);

    // A missing text gives the empty message.
    io::CAttributes* bare = new io::CAttributes(nullptr);
    // Only the OK flag is given; the missing No flag reads as off, so that button disappears
    // again.
    bare->addBool("OkayButton", true, false);
    copy->deserializeAttributes(bare, nullptr);
    EXPECT_STREQ(L"", message(copy)->getText());
    EXPECT_NE(nullptr, button(copy, L"OK"));
    EXPECT_EQ(nullptr, button(copy, L"No"));
    bare->drop();
    list->drop();
}

TEST_F(GuiMessageBox, WithoutASkinABoxHasNoControlsYetStillAnswersEscape)
{
    IGUISkin* skin = env->getSkin();
    // Keeps the skin alive while the environment has none, so that the same one can be put back at
    // the end.
    skin->grab();
    env->setSkin(nullptr);
    CGUIMessageBox* box =
        new CGUIMessageBox(env, L"Question", L"Sure?", EMBF_OK | EMBF_YES, parent, -1, Rect(0, 0, 100, 100));
    // The parent holds the new box, so the reference from new is given back at once.
    box->drop();
    EXPECT_EQ(nullptr, message(box));
    EXPECT_EQ(nullptr, button(box, L"OK"));
    // The flags ask for OK, but without a skin no button was made, so Return has nothing to push.
    // Escape needs no button to cancel.
    box->OnEvent(test::key(KEY_RETURN, false, false, true));
    box->OnEvent(test::key(KEY_RETURN, false, false, false));
    EXPECT_TRUE(choices.empty());
    box->OnEvent(test::key(KEY_ESCAPE, false, false, true));
    box->OnEvent(test::key(KEY_ESCAPE, false, false, false));
    EXPECT_EQ(std::vector<s32>{EGUI_EVENT_MESSAGE_BOX_CANCEL}, choices);
    EXPECT_TRUE(parent->getChildren().empty());
    env->setSkin(skin);
    skin->drop();
}

} // namespace
