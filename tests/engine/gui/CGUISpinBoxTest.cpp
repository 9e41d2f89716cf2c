/*
 * Exercises the spin box through a real GUI environment on a recording driver: layout, number
 * formatting, reading of values, range correction, events and stored attributes. Button clicks are
 * handed straight to a button, while typed characters travel through the environment to the
 * focused edit box; both end in the box rewriting or keeping its text and sending a change event
 * upward. The recording parent notes what reaches it in the log, and its handler collects the
 * senders of change events in changedBy. The box's text is that of its edit box, and its value is
 * read back from that text, so rounding in the display changes the value too.
 */
#include "DrivenClock.h"
#include "GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "gui/CGUISpinBox.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEditBox.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// Spin boxes of 100 x 20 under a recording parent at (10, 10); the default
// skin's scroll-bar size makes the buttons 14 wide.
class GuiSpinBox : public ::testing::Test
{
protected:
    // Members are built in the order they are declared, not as listed here, so driver must stay
    // declared before env, and env before hub.
    GuiSpinBox()
        : clock(1000), driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          hub(env)
    {
        parent = test::addRecording(hub, env->getRootGUIElement(), "parent", Rect(10, 10, 210, 210), &log);
        // Keeps the caller of a change event and nothing else; other events still show up in the
        // log.
        static_cast<test::RecordingElement*>(parent)->onEvent = [this](const SEvent& e) {
            if (e.eventType == EET_GUI_EVENT && e.GUIEvent.kind == EGUI_EVENT_SPIN_BOX_CHANGED)
                changedBy.push_back(e.GUIEvent.caller);
        };
    }
    ~GuiSpinBox() override
    {
        // The environment was built on the driver, so it is released first. Both drops give back
        // the references that new created.
        env->drop();
        driver->drop();
    }

    // The box lands at (10, 10) to (110, 30) on the screen, with ID 3. The returned pointer is
    // borrowed: tests take a box away with remove, and drop it only after a grab of their own.
    IGUISpinBox* add(const wchar_t* text = L"0") { return hub->addSpinBox(text, Rect(0, 0, 100, 20), parent, 3); }
    // The children in order: down button, up button, edit box.
    static std::vector<IGUIElement*> children(const IGUISpinBox* box)
    {
        // Copied into a vector so that the helpers below can pick a child by index.
        std::vector<IGUIElement*> out;
        for (IGUIElement* child : box->getChildren())
            out.push_back(child);
        return out;
    }
    // The cast is unchecked and relies on the child order, which the layout test confirms by
    // asking the first two children for their type.
    static IGUIButton* downButton(const IGUISpinBox* box) { return static_cast<IGUIButton*>(children(box)[0]); }
    static IGUIButton* upButton(const IGUISpinBox* box) { return static_cast<IGUIButton*>(children(box)[1]); }
    // Space down and up: the button clicks as a key press clicks it.
    static void click(IGUIButton* button)
    {
        // The last argument is the pressed state. The events bypass the environment, so the edit
        // box need not lose the focus for a click.
        button->OnEvent(test::key(KEY_SPACE, false, false, true));
        button->OnEvent(test::key(KEY_SPACE, false, false, false));
    }
    // Typed into the focused edit box through the environment, then Return.
    void typeAndConfirm(IGUISpinBox* box, const wchar_t* text)
    {
        // Focus has to be set before the first character, because posted key events go to the
        // focused element.
        hub->setFocus(box->getEditBox());
        for (const wchar_t* c = text; *c; ++c)
            env->postEventFromUser(test::typed(*c));
        // Return makes the edit box report to the spin box, which then checks the text; without it
        // the typed text stays as it is.
        env->postEventFromUser(test::key(KEY_RETURN, false, false, true));
        env->postEventFromUser(test::key(KEY_RETURN, false, false, false));
    }

    // Declared first, so it is in place before the environment is built and goes away after the
    // destructor has dropped it.
    test::DrivenClock clock;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    // The same object as env seen through its public interface. It holds no reference of its own
    // and must not be dropped.
    IGUIEnvironment* hub;
    IGUIElement* parent;
    test::EventLog log;
    // One entry for each change event that reached the parent. Comparing it with a vector of one
    // box checks both the sender and that there was a single report.
    std::vector<IGUIElement*> changedBy;
};

TEST_F(GuiSpinBox, ButtonsSitAtTheRightEndAndTheEditBoxFillsTheRest)
{
    // With the skin the buttons start at 100 - 14 = 86, without one at 100 - 16 = 84. The edit box
    // ends one pixel before them, at 85 or 83. The height of 20 splits into 0 to 10 for up and 11
    // to 20 for down.
    struct Case
    {
        const char* name;
        bool skin;
        Rect down, up, edit;
        const wchar_t* downText;
        const wchar_t* upText;
    } cases[] = {
        {"skin: scroll-bar size, icons", true, Rect(86, 11, 100, 20), Rect(86, 0, 100, 10), Rect(0, 0, 85, 20), L"",
         L""},
        {"no skin: 16 wide, signs", false, Rect(84, 11, 100, 20), Rect(84, 0, 100, 10), Rect(0, 0, 83, 20), L"-",
         L"+"},
    };
    IGUISkin* skin = env->getSkin();
    // Setting a null skin makes the environment let go of the current one, so the test needs its
    // own reference to put it back afterwards.
    skin->grab();
    for (const Case& c : cases) {
        // Has to come before the box is added, since the layout and button labels under test are
        // those chosen at construction.
        env->setSkin(c.skin ? skin : nullptr);
        IGUISpinBox* box = add(L"abc");
        const std::vector<IGUIElement*> kids = children(box);
        ASSERT_EQ(3u, kids.size()) << c.name;
        EXPECT_EQ(EGUI_ELEMENT_BUTTON, kids[0]->getType()) << c.name;
        EXPECT_EQ(EGUI_ELEMENT_BUTTON, kids[1]->getType()) << c.name;
        EXPECT_EQ(box->getEditBox(), kids[2]) << c.name;
        EXPECT_EQ(c.down, kids[0]->getRelativePosition()) << c.name;
        EXPECT_EQ(c.up, kids[1]->getRelativePosition()) << c.name;
        EXPECT_EQ(c.edit, kids[2]->getRelativePosition()) << c.name;
        EXPECT_STREQ(c.downText, kids[0]->getText()) << c.name;
        EXPECT_STREQ(c.upText, kids[1]->getText()) << c.name;
        for (IGUIElement* kid : kids)
            EXPECT_TRUE(kid->isSubElement()) << c.name;
        EXPECT_FALSE(kids[0]->isTabStop()) << c.name;
        EXPECT_FALSE(kids[1]->isTabStop()) << c.name;
        // Nothing is formatted or checked at construction.
        EXPECT_STREQ(L"abc", box->getText()) << c.name;
        EXPECT_STREQ("spinBox", box->getTypeName());
        box->remove();
    }
    // Restored before the test's reference is dropped, so the skin has an owner at every moment.
    env->setSkin(skin);
    skin->drop();
}

TEST_F(GuiSpinBox, ButtonsKeepToTheRightEdgeAndSplitTheHeightWhenResized)
{
    IGUISpinBox* box = add();
    // 120 - 14 = 106 is the new left edge of the buttons and 105 the end of the edit box. The up
    // button takes the first half of 40, the down button starts one pixel below it at 21.
    box->setRelativePosition(Rect(0, 0, 120, 40));
    EXPECT_EQ(Rect(106, 21, 120, 40), downButton(box)->getRelativePosition());
    EXPECT_EQ(Rect(106, 0, 120, 20), upButton(box)->getRelativePosition());
    EXPECT_EQ(Rect(0, 0, 105, 40), box->getEditBox()->getRelativePosition());
}

TEST_F(GuiSpinBox, DecimalPlacesChooseTheFormatAndRewriteTheTextAtOnce)
{
    IGUISpinBox* box = add();
    // A fresh box has no fixed number of places and writes six decimals.
    box->setValue(1.5f);
    EXPECT_STREQ(L"1.500000", box->getText());
    struct Case
    {
        s32 places;
        const wchar_t* text;
    } cases[] = {
        {2, L"1.50"},
        {0, L"2"}, // the C library rounds half to even
        {-1, L"2.000000"},
        {3, L"2.000"},
        // Below -1 counts as -1.
        {-7, L"2.000000"},
        {INT_MIN, L"2.000000"},
    };
    // The rows share one box, so their order matters. With 0 places 1.5 is written as 2, and the
    // next row reads that 2 back, which gives 2.000000 and not 1.500000.
    for (const Case& c : cases) {
        box->setDecimalPlaces(c.places);
        EXPECT_STREQ(c.text, box->getText()) << c.places;
    }
}

TEST_F(GuiSpinBox, DecimalPlacesAreLimitedSoTheLowestFloatFitsTheText)
{
    // The lowest float has 39 digits before the point. With the sign, the point and 57 decimals
    // the text is 98 characters long, and larger requests are cut to those 57 places.
    const std::wstring digits = L"340282346638528859811704183484516925440.";
    const std::wstring lowest = L"-" + digits + std::wstring(57, L'0');
    for (s32 places : {57, 58, 1000, INT_MAX}) {
        IGUISpinBox* box = add();
        box->setDecimalPlaces(places);
        box->setValue(std::numeric_limits<f32>::lowest());
        EXPECT_EQ(lowest, std::wstring(box->getText())) << places;

        io::CAttributes* list = new io::CAttributes(nullptr);
        box->serializeAttributes(list, nullptr);
        // The stored attribute shows that the limit is applied to the setting itself, not just to
        // the written text.
        EXPECT_EQ(57, list->getAttributeAsInt("DecimalPlaces")) << places;
        list->drop();
        box->remove();
    }
}

TEST_F(GuiSpinBox, TheValueIsReadFromTheTextByTheEngineNumberRules)
{
    // The rows show where reading stops. A leading plus or space gives 0 at once. An exponent
    // counts only after a decimal point: 1e3 reads 1 but 1.5e2 reads 150, and a capital E ends the
    // number, so 1.5E2 reads 1.5.
    struct Case
    {
        const wchar_t* text;
        f32 value;
    } cases[] = {
        {L"12abc", 12.f}, {L"abc", 0.f},  {L"", 0.f},  {L"1e3", 1.f}, {L"1e5", 1.f},     {L"1.5e2", 150.f},
        {L"-2.25", -2.25f}, {L"+3", 0.f}, {L" 4", 0.f}, {L"7.", 7.f},  {L"1.5E2", 1.5f},
    };
    IGUISpinBox* box = add();
    for (const Case& c : cases) {
        // Goes to the edit box directly, because setText on the spin box would replace the raw
        // text with a formatted number before it could be read.
        box->getEditBox()->setText(c.text);
        EXPECT_EQ(c.value, box->getValue()) << core::stringc(c.text).c_str();
    }
    // Each character keeps its low byte: U+0131 reads as '1'.
    box->getEditBox()->setText(L"\x0131\x0135");
    // U+0135 likewise keeps 0x35, the character 5, so the two together read 15.
    EXPECT_EQ(15.f, box->getValue());
}

TEST_F(GuiSpinBox, SetTextFormatsAndChecksTheRange)
{
    IGUISpinBox* box = add();
    // The number is read up to the first letter, then written back with six decimals, so the
    // letters disappear.
    box->setText(L"3.25xyz");
    EXPECT_STREQ(L"3.250000", box->getText());
    box->setRange(0.f, 1.f);
    box->setText(L"3");
    EXPECT_STREQ(L"1.000000", box->getText());
}

TEST_F(GuiSpinBox, SetRangePutsValuesOutsideOntoTheBoundsInTheCurrentFormat)
{
    // The last row is the one without a correction: 4 lies within 0 to 10, so it keeps its typed
    // form and does not become 4.000000.
    struct Case
    {
        const wchar_t* shown;
        s32 places;
        const wchar_t* text;
    } cases[] = {
        {L"-3", -1, L"0.000000"}, {L"12", -1, L"10.000000"}, {L"-3", 2, L"0.00"},
        {L"12", 0, L"10"},        {L"4", -1, L"4"},
    };
    for (const Case& c : cases) {
        IGUISpinBox* box = add();
        // Must precede the edit box text, as changing the places rewrites whatever is shown. The
        // value -1 is what a new box starts with and needs no call.
        if (c.places != -1)
            box->setDecimalPlaces(c.places);
        box->getEditBox()->setText(c.shown);
        box->setRange(0.f, 10.f);
        EXPECT_STREQ(c.text, box->getText()) << c.shown << " " << c.places;
        EXPECT_EQ(0.f, box->getMin());
        EXPECT_EQ(10.f, box->getMax());
        box->remove();
    }
    // Checked once for the whole table: a correction made by setRange is not reported as a change.
    EXPECT_TRUE(changedBy.empty());
}

TEST_F(GuiSpinBox, TheButtonsStepWithinTheRangeAndReportOnce)
{
    // 9.5 + 1 passes the maximum and ends on 10; 0.5 - 1 falls below the minimum and ends on 0.
    // Down subtracts the step, so 2 - (-3) gives 5. A step of 0 leaves the value but still
    // rewrites the text and reports.
    struct Case
    {
        const char* name;
        bool up;
        f32 start, step;
        const wchar_t* text;
    } cases[] = {
        {"up to the maximum", true, 9.5f, 1.f, L"10.000000"},
        {"up", true, 2.f, 0.25f, L"2.250000"},
        {"down to the minimum", false, 0.5f, 1.f, L"0.000000"},
        {"down by a negative step", false, 2.f, -3.f, L"5.000000"},
        {"a step of 0", true, 4.f, 0.f, L"4.000000"},
    };
    for (const Case& c : cases) {
        IGUISpinBox* box = add();
        box->setRange(0.f, 10.f);
        box->setStepSize(c.step);
        EXPECT_EQ(c.step, box->getStepSize());
        box->setValue(c.start);
        // Leaves out anything reported during the set-up, so the count covers the click alone.
        changedBy.clear();
        click(c.up ? upButton(box) : downButton(box));
        EXPECT_STREQ(c.text, box->getText()) << c.name;
        EXPECT_EQ(std::vector<IGUIElement*>{box}, changedBy) << c.name;
        box->remove();
    }
}

TEST_F(GuiSpinBox, ReturnInTheEditBoxChecksTheTypedTextAndReportsEvenUnchanged)
{
    // Text that is not a number counts as 0. With a minimum of -5 that is allowed and the letters
    // stay; with a minimum of 5 it is replaced by the bound.
    struct Case
    {
        const char* name;
        f32 min;
        const wchar_t* typed;
        const wchar_t* text;
    } cases[] = {
        {"letters read 0, within the range", -5.f, L"abc", L"abc"},
        {"letters read 0, below the range", 5.f, L"abc", L"5.000000"},
        {"a number within the range stays as typed", 0.f, L"7", L"7"},
        {"a number above the range", 0.f, L"12", L"10.000000"},
    };
    for (const Case& c : cases) {
        IGUISpinBox* box = add(L"");
        box->setRange(c.min, 10.f);
        // For the minimum of 5 the range check has already turned the empty text, read as 0, into
        // 5.000000. It is emptied again so that the typed characters stand alone.
        box->getEditBox()->setText(L"");
        changedBy.clear();
        typeAndConfirm(box, c.typed);
        EXPECT_STREQ(c.text, box->getText()) << c.name;
        EXPECT_EQ(std::vector<IGUIElement*>{box}, changedBy) << c.name;
        box->remove();
    }
}

TEST_F(GuiSpinBox, TypingWithoutReturnIsNotChecked)
{
    IGUISpinBox* box = add(L"");
    // The empty text reads 0 and is within the range, so it stays empty. The 42 typed next is
    // above the maximum and still is not corrected.
    box->setRange(0.f, 10.f);
    hub->setFocus(box->getEditBox());
    env->postEventFromUser(test::typed(L'4'));
    env->postEventFromUser(test::typed(L'2'));
    EXPECT_STREQ(L"42", box->getText());
    EXPECT_TRUE(changedBy.empty());
}

TEST_F(GuiSpinBox, OtherEventsAndADisabledBoxPassToTheParent)
{
    IGUISpinBox* box = add(L"1");
    // A sibling of the box under the same parent, so its click is not one of the box's own
    // buttons.
    IGUIElement* stranger = hub->addButton(Rect(0, 0, 5, 5), parent);
    const SEvent fromStranger = test::gui(EGUI_EVENT_BUTTON_CLICKED, stranger);
    const SEvent fromEditBox = test::gui(EGUI_EVENT_EDIT_BOX_ENTER, box->getEditBox());
    const SEvent fromUp = test::gui(EGUI_EVENT_BUTTON_CLICKED, upButton(box));

    log.clear();
    EXPECT_FALSE(box->OnEvent(fromStranger));
    EXPECT_FALSE(box->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 5, 5)));
    // The numbers in the log are the event kinds: gui5 is the button click, mouse6 the mouse move.
    EXPECT_EQ((test::EventLog{"parent:gui5", "parent:mouse6"}), log);

    box->setEnabled(false);
    log.clear();
    // Makes the parent accept clicks but not the edit box event, so the differing results below
    // can be seen to be the parent's answers passed back.
    static_cast<test::RecordingElement*>(parent)->takenKinds = {EGUI_EVENT_BUTTON_CLICKED};
    EXPECT_TRUE(box->OnEvent(fromUp));
    EXPECT_FALSE(box->OnEvent(fromEditBox));
    EXPECT_EQ((test::EventLog{"parent:gui5", "parent:gui16"}), log);
    EXPECT_STREQ(L"1", box->getText());
    EXPECT_TRUE(changedBy.empty());

    // Without a parent nothing takes them.
    box->setEnabled(true);
    // The parent holds the reference that keeps the box alive; without this grab, remove would
    // destroy it before the next calls.
    box->grab();
    box->remove();
    EXPECT_FALSE(box->OnEvent(fromStranger));
    // The box handles its own button without a parent: 1 plus the default step of 1 gives 2.
    EXPECT_TRUE(box->OnEvent(fromUp));
    EXPECT_STREQ(L"2.000000", box->getText());
    box->drop();
}

TEST_F(GuiSpinBox, RangeCheckCorrectsOnceWhenTheBoundReadsBackOutsideTheRange)
{
    // 0.14 written with one decimal reads 0.1, below the minimum again.
    IGUISpinBox* box = add();
    box->setDecimalPlaces(1);
    // The initial 0 is below 0.14, so the minimum is written as 0.1. A check repeated until the
    // text fits the range would never end here.
    box->setRange(0.14f, 1.f);
    EXPECT_STREQ(L"0.1", box->getText());
    // Up starts from the shown 0.1, and 1.1 is cut to the maximum. Down then reaches 0 and returns
    // to the minimum, again shown as 0.1.
    click(upButton(box));
    EXPECT_STREQ(L"1.0", box->getText());
    click(downButton(box));
    EXPECT_STREQ(L"0.1", box->getText());
    box->setText(L"0.13");
    EXPECT_STREQ(L"0.1", box->getText());
}

TEST_F(GuiSpinBox, AMaximumBelowTheMinimumIsRaisedToIt)
{
    // Once the maximum is raised to the minimum a single value is left, so 5 and 20 both become 10
    // in the first two rows. The last row has equal bounds, which are kept.
    struct Case
    {
        f32 min, max, expectedMax;
        const wchar_t* shown;
        const wchar_t* text;
    } cases[] = {
        {10.f, 0.f, 10.f, L"5", L"10.000000"},
        {10.f, 0.f, 10.f, L"20", L"10.000000"},
        {-1.f, -4.f, -1.f, L"0", L"-1.000000"},
        {2.f, 2.f, 2.f, L"0", L"2.000000"},
    };
    for (const Case& c : cases) {
        IGUISpinBox* box = add(c.shown);
        box->setRange(c.min, c.max);
        EXPECT_EQ(c.min, box->getMin());
        EXPECT_EQ(c.expectedMax, box->getMax());
        EXPECT_STREQ(c.text, box->getText()) << c.min << " " << c.max;
        box->remove();
    }
}

TEST_F(GuiSpinBox, AttributesRoundTripAndReadTheRangeBeforeTheStepAndPlaces)
{
    IGUISpinBox* box = add();
    // Values that differ from those of a new box, so that the copy can only match by reading them
    // from the list.
    box->setRange(-2.f, 8.f);
    box->setStepSize(0.5f);
    box->setDecimalPlaces(2);
    box->setValue(3.f);

    io::CAttributes* list = new io::CAttributes(nullptr);
    box->serializeAttributes(list, nullptr);
    EXPECT_STREQ(L"3.00", list->getAttributeAsStringW("Caption").c_str());
    EXPECT_EQ(-2.f, list->getAttributeAsFloat("Min"));
    EXPECT_EQ(8.f, list->getAttributeAsFloat("Max"));
    EXPECT_EQ(0.5f, list->getAttributeAsFloat("Step"));
    EXPECT_EQ(2, list->getAttributeAsInt("DecimalPlaces"));

    // The caption goes through setText with the old settings first.
    IGUISpinBox* copy = add(L"");
    copy->deserializeAttributes(list, nullptr);
    EXPECT_STREQ(L"3.00", copy->getText());
    EXPECT_EQ(-2.f, copy->getMin());
    EXPECT_EQ(8.f, copy->getMax());
    EXPECT_EQ(0.5f, copy->getStepSize());
    EXPECT_EQ(3, copy->getID());

    // A stored maximum below the minimum is raised as setRange raises it.
    list->setAttribute("Min", 5.f);
    list->setAttribute("Max", 1.f);
    copy->deserializeAttributes(list, nullptr);
    EXPECT_EQ(5.f, copy->getMax());
    EXPECT_STREQ(L"5.00", copy->getText());
    list->drop();
}

} // namespace
