/*
 * Checks that a check box toggles on a completed press, by mouse or key, and that it tells its
 * parent after the change. The recording parent logs what climbs to it, and its handler also
 * stores the checked state found at each change event, so one list shows the number, the order and
 * the timing of the toggles. Cancelled presses, a disabled box and a box without a parent are
 * covered by the same means. The drawing tests fix the box size, the font and the timer, then
 * compare recorded rectangles, captions and sprites with worked-out positions.
 */
#include "engine/gui/FakeFont.h"
#include "engine/gui/GuiTestSupport.h"
#include "engine/gui/RecordingSpriteBank.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/Keycodes.h"
#include "core/os.h"
#include "gui/CGUICheckBox.h"
#include "gui/CGUIEnvironment.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// A check box at (10,10)-(110,31) in a recording parent; the parent notes
// the checked state each change event finds.
class GuiCheckBox : public ::testing::Test
{
protected:
    GuiCheckBox()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)),
          font(new test::FakeFont(10, 12))
    {
        // The timer is static, so a time set by an earlier test would otherwise carry over.
        os::Timer::setTime(0);
        env->getSkin()->setFont(font, EGDF_DEFAULT);
        // Fixes the box at 14 pixels, which the layout numbers further down rely on.
        env->getSkin()->setSize(EGDS_CHECK_BOX_WIDTH, 14);
        parent = test::addRecording(env, env->getRootGUIElement(), "parent", Rect(0, 0, 200, 200), &log);
        box = static_cast<IGUIEnvironment*>(env)->addCheckBox(false, Rect(10, 10, 110, 31), parent, 4, L"Sound");
        // Reads the state while the event is being handled, so a box that sent the event before
        // changing would show up as the old value.
        parent->onEvent = [this](const SEvent& event) {
            if (event.eventType == EET_GUI_EVENT && event.GUIEvent.kind == EGUI_EVENT_CHECK_BOX_CHANGED)
                seen.push_back(static_cast<IGUICheckBox*>(event.GUIEvent.caller)->isChecked());
        };
    }
    ~GuiCheckBox() override
    {
        env->drop();
        font->drop();
        driver->drop();
    }

    void post(const SEvent& event) { env->postEventFromUser(event); }
    void mouseAt(s32 kind, s32 x, s32 y) { post(test::mouse(kind, x, y)); }
    void keyGoing(s32 code, bool down) { post(test::key(code, false, false, down)); }
    // Compares whole log entries and counts from the last time the log was cleared.
    size_t heard(const std::string& what) const
    {
        return static_cast<size_t>(std::count(log.begin(), log.end(), "parent:" + what));
    }
    std::vector<test::DriverCall> rectangles() const
    {
        std::vector<test::DriverCall> found;
        for (const test::DriverCall& call : driver->Calls)
            if (call.what == "rectangle")
                found.push_back(call);
        return found;
    }

    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    test::FakeFont* font;
    test::EventLog log;
    test::RecordingElement* parent;
    IGUICheckBox* box;
    // The state each change event found, in order.
    std::vector<bool> seen;
};

TEST_F(GuiCheckBox, TheEnvironmentAddsATabStopWithItsCaption)
{
    EXPECT_EQ(EGUI_ELEMENT_CHECK_BOX, box->getType());
    EXPECT_STREQ("checkBox", box->getTypeName());
    EXPECT_STREQ(L"Sound", box->getText());
    EXPECT_EQ(4, box->getID());
    EXPECT_TRUE(box->isTabStop());
    EXPECT_GT(box->getTabOrder(), 0);
    EXPECT_FALSE(box->isChecked());

    IGUICheckBox* bare = static_cast<IGUIEnvironment*>(env)->addCheckBox(true, Rect(0, 50, 20, 70));
    EXPECT_EQ(env->getRootGUIElement(), bare->getParent());
    EXPECT_TRUE(bare->isChecked());
    EXPECT_STREQ(L"", bare->getText());
}

// One row of the mouse test: whether a press comes first, where the release lands and the states
// the change events should find. An empty list means no toggle.
struct MouseCase
{
    const char* name;
    bool press;
    core::position2d<s32> releaseAt;
    std::vector<bool> seen;
};

TEST_F(GuiCheckBox, OnlyAReleaseInsideAfterAPressTogglesAndEveryReleaseGivesUpTheFocus)
{
    const MouseCase cases[] = {
        {"press and release inside", true, {60, 20}, {true}},
        {"release on the edge", true, {110, 31}, {true}},
        {"release outside", true, {150, 150}, {}},
        {"release without a press", false, {60, 20}, {}},
    };
    for (const MouseCase& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        box->setChecked(false);
        if (c.press) {
            mouseAt(EMIE_LMOUSE_PRESSED_DOWN, 60, 20);
            EXPECT_EQ(box, env->getFocus());
        } else {
            // Without a press nothing has given the box the focus, so it is set by hand to let the
            // release give it up.
            env->setFocus(box);
        }
        // Sent straight to the box, so it gets the release wherever the point lies; it takes it in
        // each row, toggle or not.
        EXPECT_TRUE(box->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, c.releaseAt.X, c.releaseAt.Y)));
        EXPECT_EQ(c.seen, seen);
        // Each row starts unchecked and toggles once at most, so the box is checked exactly when
        // an event was seen.
        EXPECT_EQ(!c.seen.empty(), box->isChecked());
        EXPECT_EQ(nullptr, env->getFocus());
    }
    // Twice more toggles back.
    mouseAt(EMIE_LMOUSE_PRESSED_DOWN, 60, 20);
    mouseAt(EMIE_LMOUSE_LEFT_UP, 60, 20);
    mouseAt(EMIE_LMOUSE_PRESSED_DOWN, 60, 20);
    mouseAt(EMIE_LMOUSE_LEFT_UP, 60, 20);
    EXPECT_EQ((std::vector<bool>{true, false}), seen);
}

TEST_F(GuiCheckBox, SpaceOrReturnToggleWhenTheyComeUpAfterGoingDown)
{
    env->setFocus(box);
    for (s32 code : {KEY_SPACE, KEY_RETURN}) {
        keyGoing(code, true);
        keyGoing(code, false);
    }
    // Space checks the box and return unchecks it again.
    EXPECT_EQ((std::vector<bool>{true, false}), seen);
    EXPECT_EQ(0u, heard("key32") + heard("key13"));

    // A key coming up with no press before is passed on.
    keyGoing(KEY_SPACE, false);
    EXPECT_EQ(1u, heard("key32"));
    EXPECT_EQ(2u, seen.size());
}

TEST_F(GuiCheckBox, EscapeOrLosingTheFocusCancelsAPress)
{
    env->setFocus(box);
    keyGoing(KEY_SPACE, true);
    keyGoing(KEY_ESCAPE, true);
    // The pressed box uses escape to cancel and does not pass it on.
    EXPECT_EQ(0u, heard("key27"));
    keyGoing(KEY_SPACE, false);
    EXPECT_TRUE(seen.empty());
    // After the cancel, space comes up on a box that is not pressed, so it climbs to the parent
    // like any unused key.
    EXPECT_EQ(1u, heard("key32"));

    keyGoing(KEY_SPACE, true);
    env->removeFocus(box);
    // The box reacts to the lost focus and still lets its parent hear of it.
    EXPECT_EQ(1u, heard("focusLost"));
    EXPECT_FALSE(box->OnEvent(test::key(KEY_SPACE, false, false, false)));
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(box->isChecked());

    // Other keys climb on, pressed or not.
    keyGoing(KEY_SPACE, true);
    EXPECT_FALSE(box->OnEvent(test::key(0x41)));
    EXPECT_FALSE(box->OnEvent(test::key(0x41, false, false, false)));
    // The key 0x41 is logged as 65, once going down and once coming up.
    EXPECT_EQ(2u, heard("key65"));
}

TEST_F(GuiCheckBox, ADisabledCheckBoxHandsEveryEventToItsParent)
{
    box->setEnabled(false);
    parent->answer = true;
    const SEvent events[] = {test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 60, 20), test::mouse(EMIE_LMOUSE_LEFT_UP, 60, 20),
                             test::key(KEY_SPACE), test::key(KEY_SPACE, false, false, false)};
    for (const SEvent& event : events) {
        log.clear();
        // The parent is set to answer true, and the disabled box returns that answer for input it
        // would otherwise handle itself.
        EXPECT_TRUE(box->OnEvent(event));
        EXPECT_EQ(1u, log.size());
    }
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(nullptr, env->getFocus());
}

TEST_F(GuiCheckBox, WithoutAParentNothingToggles)
{
    CGUICheckBox* lone = new CGUICheckBox(false, env, nullptr, -1, Rect(0, 0, 20, 20));
    EXPECT_TRUE(lone->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 5, 5)));
    // The release completes a press inside the box and is taken, but with no parent to tell, the
    // state stays as it was.
    EXPECT_TRUE(lone->OnEvent(test::mouse(EMIE_LMOUSE_LEFT_UP, 5, 5)));
    EXPECT_TRUE(lone->OnEvent(test::key(KEY_SPACE)));
    EXPECT_TRUE(lone->OnEvent(test::key(KEY_SPACE, false, false, false)));
    EXPECT_FALSE(lone->isChecked());
    // Unlike the press and the release, a mouse move is left to the parent, and there is none to
    // take it.
    EXPECT_FALSE(lone->OnEvent(test::mouse(EMIE_MOUSE_MOVED, 5, 5)));
    lone->drop();
}

TEST_F(GuiCheckBox, AChangeHandlerMayRemoveTheCheckBox)
{
    // The child reports when the check box lets it go.
    test::addRecording(env, box, "child", Rect(0, 0, 1, 1), &log);
    // The child is held by the check box, so its log entry shows when the check box itself is
    // destroyed.
    const auto childDestroyed = [this] { return std::count(log.begin(), log.end(), "child:destroyed") == 1; };
    bool aliveInHandler = false;
    // Replaces the fixture's handler, so this test does not fill the seen list.
    parent->onEvent = [&](const SEvent& event) {
        if (event.eventType == EET_GUI_EVENT && event.GUIEvent.kind == EGUI_EVENT_CHECK_BOX_CHANGED) {
            event.GUIEvent.caller->remove();
            // The box is out of the tree but has to outlive the handler, because its own event
            // code is still running.
            aliveInHandler = !childDestroyed();
        }
    };
    // Straight to the check box, so only the tree holds it.
    EXPECT_TRUE(box->OnEvent(test::key(KEY_SPACE)));
    EXPECT_TRUE(box->OnEvent(test::key(KEY_SPACE, false, false, false)));
    EXPECT_TRUE(aliveInHandler);
    EXPECT_TRUE(parent->getChildren().empty());
    EXPECT_TRUE(childDestroyed());
}

TEST_F(GuiCheckBox, SetCheckedAndReadingAttributesSendNoEvent)
{
    box->setChecked(true);
    EXPECT_TRUE(box->isChecked());

    io::CAttributes attributes(driver);
    box->serializeAttributes(&attributes, nullptr);
    EXPECT_TRUE(attributes.getAttributeAsBool("Checked"));
    // Made unchecked, so the checked state must come from the attributes. It sits under the
    // recording parent, where a change event sent by the reading would be noted.
    IGUICheckBox* copy = static_cast<IGUIEnvironment*>(env)->addCheckBox(false, Rect(0, 0, 1, 1), parent);
    copy->deserializeAttributes(&attributes, nullptr);
    EXPECT_TRUE(copy->isChecked());
    EXPECT_EQ(Rect(10, 10, 110, 31), copy->getRelativePosition());
    EXPECT_TRUE(seen.empty());
}

// One row of the layout test: the element's height and where the 14 pixel box should start in it.
struct LayoutCase
{
    const char* name;
    s32 height;
    // The box's top, relative to the element's.
    s32 boxTop;
};

// The top is half the height difference, rounded towards zero. For 21 that is 7 / 2 = 3, with 3
// pixels above and 4 below; for 9 it is -5 / 2 = -2, so the box sticks out 2 above and 3 below.
TEST_F(GuiCheckBox, TheBoxIsCentredWithTheOddPixelBelowAndTheCaptionFivePixelsRight)
{
    const LayoutCase cases[] = {
        {"even difference", 20, 3},
        {"odd difference", 21, 3},
        {"exactly the box", 14, 0},
        {"lower than the box", 9, -2},
    };
    IGUISkin* skin = env->getSkin();
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        box->setRelativePosition(Rect(10, 10, 110, 10 + c.height));
        driver->Calls.clear();
        font->Draws.clear();
        box->draw();
        const std::vector<test::DriverCall> fills = rectangles();
        ASSERT_FALSE(fills.empty());
        // The sunken pane fills its whole rectangle first.
        EXPECT_EQ(Rect(10, 10 + c.boxTop, 24, 24 + c.boxTop), fills.front().dest);
        // The last rectangle carries the background colour of the enabled box.
        EXPECT_EQ(skin->getColor(EGDC_ACTIVE_CAPTION), fills.back().leftUp);
        EXPECT_TRUE(fills.front().clipped);
        ASSERT_EQ(1u, font->Draws.size());
        // The caption starts at 10 + 14 + 5 = 29 and keeps the element's full height, so it is
        // centred on the element whatever the box does.
        EXPECT_EQ(Rect(29, 10, 110, 10 + c.height), font->Draws[0].position);
        EXPECT_FALSE(font->Draws[0].hcenter);
        EXPECT_TRUE(font->Draws[0].vcenter);
    }
}

TEST_F(GuiCheckBox, ADisabledOrPressedBoxIsPaintedInTheFaceColourAndTheCaptionKeepsItsColour)
{
    IGUISkin* skin = env->getSkin();
    // Two different colours, set by hand, so the result shows which of them was used.
    skin->setColor(EGDC_3D_FACE, video::SColor(0xFF101010));
    skin->setColor(EGDC_ACTIVE_CAPTION, video::SColor(0xFF202020));
    const bool disabledOrPressed[] = {false, true};
    for (bool disabled : disabledOrPressed) {
        box->setEnabled(!disabled);
        driver->Calls.clear();
        font->Draws.clear();
        box->draw();
        EXPECT_EQ(video::SColor(disabled ? 0xFF101010 : 0xFF202020), rectangles().back().leftUp);
        ASSERT_EQ(1u, font->Draws.size());
        // The caption keeps the button text colour in both rounds, with no grey when disabled.
        EXPECT_EQ(skin->getColor(EGDC_BUTTON_TEXT), font->Draws[0].color);
    }
    // Enabled again first, since a disabled box would hand the key to its parent and never become
    // pressed.
    box->setEnabled(true);
    env->setFocus(box);
    box->OnEvent(test::key(KEY_SPACE));
    driver->Calls.clear();
    box->draw();
    // Space is still down here, and the held press paints the box in the face colour as being
    // disabled does.
    EXPECT_EQ(video::SColor(0xFF101010), rectangles().back().leftUp);
}

TEST_F(GuiCheckBox, TheCheckIconSitsAtTheBoxCentreAndAnimatesFromThePress)
{
    test::RecordingSpriteBank* bank = new test::RecordingSpriteBank();
    IGUISkin* skin = env->getSkin();
    skin->setSpriteBank(bank);
    bank->drop();
    box->draw();
    // An unchecked box draws no icon, even with a bank in place.
    EXPECT_TRUE(bank->Draws.empty());

    os::Timer::setTime(250);
    // Press and release both happen at 250, the start time the icon must still report when it is
    // drawn at 400.
    mouseAt(EMIE_LMOUSE_PRESSED_DOWN, 60, 20);
    mouseAt(EMIE_LMOUSE_LEFT_UP, 60, 20);
    os::Timer::setTime(400);
    box->draw();
    ASSERT_EQ(1u, bank->Draws.size());
    EXPECT_EQ(skin->getIcon(EGDI_CHECK_BOX_CHECKED), bank->Draws[0].index);
    // Box (10,13)-(24,27).
    EXPECT_EQ(core::position2d<s32>(17, 20), bank->Draws[0].pos);
    EXPECT_EQ(250u, bank->Draws[0].startTime);
    EXPECT_EQ(400u, bank->Draws[0].currentTime);
    EXPECT_FALSE(bank->Draws[0].loop);

    // Invisible, nothing at all.
    box->setVisible(false);
    bank->Draws.clear();
    driver->Calls.clear();
    box->draw();
    EXPECT_TRUE(bank->Draws.empty());
    EXPECT_TRUE(driver->Calls.empty());
}

} // namespace
