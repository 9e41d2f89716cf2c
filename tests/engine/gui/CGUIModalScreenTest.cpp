/*
 * Exercises the element that makes its children modal by covering their parent: it keeps the focus
 * inside, absorbs events while still showing them to the parent, blinks a frame round its children
 * when something outside them is tried, and leaves with its last child. The fixture puts a
 * recording child in the screen, a recording parent round it and a sibling beside that parent. A
 * test sends an event and then reads the shared log, the environment's focus or the driver's
 * calls. The blink depends on the global engine timer, which is set before each draw.
 */
#include "GuiTestSupport.h"
#include "engine/video/RecordingVideoDriver.h"

#include "core/os.h"
#include "gui/CGUIModalScreen.h"
#include "gui/IGUIWindow.h"
#include "io/CAttributes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vuz;
using namespace vuz::gui;

namespace {

typedef core::rect<s32> Rect;

// A modal screen over a recording parent that covers the root (0, 0, 320, 480),
// with one recording child; "outside" is a sibling of the parent.
class GuiModalScreen : public ::testing::Test
{
protected:
    GuiModalScreen()
        : driver(new test::RecordingVideoDriver()), env(new CGUIEnvironment(nullptr, driver, nullptr)), hub(env)
    {
        os::Timer::setTime(0);
        outside = test::addRecording(env, env, "outside", Rect(0, 0, 10, 10), &log);
        parent = test::addRecording(env, env, "parent", Rect(0, 0, 320, 480), &log);
        screen = hub->addModalScreen(parent);
        // Added to the screen last, so this child has the focus when a test begins.
        child = test::addRecording(env, screen, "child", Rect(100, 100, 200, 150), &log);
        // Drops the events of the setup, so a test sees its own alone.
        log.clear();
    }
    ~GuiModalScreen() override
    {
        env->drop();
        driver->drop();
        // The timer is global; it is put back so that later tests do not start at this one's time.
        os::Timer::setTime(0);
    }

    // The highlight frames a draw at the engine time paints.
    std::vector<test::DriverCall> framesAt(u32 time)
    {
        // The engine time stays changed for the caller. Earlier driver calls are cleared, so the
        // rectangles returned come from this one draw.
        os::Timer::setTime(time);
        driver->Calls.clear();
        screen->draw();
        return driver->callsOf("rectangle");
    }
    bool logged(const std::string& entry) const { return std::count(log.begin(), log.end(), entry) > 0; }

    test::EventLog log;
    test::RecordingVideoDriver* driver;
    CGUIEnvironment* env;
    IGUIEnvironment* hub;
    IGUIElement* outside;
    IGUIElement* parent;
    IGUIElement* screen;
    test::RecordingElement* child;
};

TEST_F(GuiModalScreen, CoversItsParentAndFollowsItsSize)
{
    EXPECT_EQ(EGUI_ELEMENT_MODAL_SCREEN, screen->getType());
    EXPECT_EQ(-1, screen->getID());
    EXPECT_TRUE(screen->isTabGroup());
    EXPECT_EQ(Rect(0, 0, 320, 480), screen->getAbsolutePosition());

    // A parent away from the origin: the screen is at once exactly over it.
    IGUIElement* inner = test::addRecording(env, env, "inner", Rect(10, 20, 110, 220), nullptr);
    IGUIElement* cover = hub->addModalScreen(inner);
    EXPECT_EQ(Rect(0, 0, 100, 200), cover->getRelativePosition());
    EXPECT_EQ(Rect(10, 20, 110, 220), cover->getAbsolutePosition());

    // The parent becomes 180 - 30 = 150 wide and 340 - 40 = 300 high, and the cover takes this
    // over without a draw in between.
    inner->setRelativePosition(Rect(30, 40, 180, 340));
    EXPECT_EQ(Rect(0, 0, 150, 300), cover->getRelativePosition());
    EXPECT_EQ(Rect(30, 40, 180, 340), cover->getAbsolutePosition());
}

TEST_F(GuiModalScreen, ANewChildGetsTheFocus)
{
    EXPECT_EQ(child, env->getFocus());
    IGUIElement* second = test::addRecording(env, screen, "second", Rect(0, 0, 5, 5), &log);
    EXPECT_EQ(second, env->getFocus());

    // An element moved in from elsewhere too.
    screen->addChild(outside);
    EXPECT_EQ(outside, env->getFocus());
    EXPECT_EQ(screen, outside->getParent());
}

TEST_F(GuiModalScreen, FocusMayMoveInsideButNotOut)
{
    IGUIElement* second = test::addRecording(env, screen, "second", Rect(0, 0, 5, 5), &log);
    IGUIElement* grandchild = test::addRecording(env, second, "grandchild", Rect(0, 0, 2, 2), &log);
    EXPECT_TRUE(env->setFocus(child));
    EXPECT_TRUE(env->setFocus(grandchild));
    // The screen itself counts as inside, as does an element deeper in the tree.
    EXPECT_TRUE(env->setFocus(screen));
    EXPECT_TRUE(env->setFocus(second));

    EXPECT_FALSE(env->setFocus(outside));
    EXPECT_EQ(second, env->getFocus());
    // Giving up the focus altogether is refused just like a move to the outside.
    EXPECT_FALSE(env->removeFocus(second));
    EXPECT_EQ(second, env->getFocus());
    EXPECT_FALSE(logged("outside:focused"));
}

TEST_F(GuiModalScreen, ARefusedFocusChangeAnswersTrueAndStartsTheBlink)
{
    os::Timer::setTime(5000);
    // The event names the element losing the focus and then the one to gain it, and true refuses
    // the change. Null means that nothing would gain it; neither event reaches the parent.
    EXPECT_TRUE(screen->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, child, outside)));
    EXPECT_TRUE(screen->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, child, nullptr)));
    EXPECT_FALSE(logged("parent:focusLost"));
    // The frame is due 110 ms after the refusal because 5110 / 70 = 73 is odd; the blink test
    // below has the timing.
    EXPECT_EQ(1u, framesAt(5110).size());

    // Inside, the element's own passing on: the parent answers.
    IGUIElement* second = test::addRecording(env, screen, "second", Rect(0, 0, 5, 5), &log);
    EXPECT_FALSE(screen->OnEvent(test::gui(EGUI_EVENT_FOCUS_LOST, child, second)));
    EXPECT_TRUE(logged("parent:focusLost"));
}

TEST_F(GuiModalScreen, AFocusedEventFromOutsideTakesTheFocusBack)
{
    EXPECT_FALSE(screen->OnEvent(test::gui(EGUI_EVENT_FOCUSED, screen)));
    EXPECT_FALSE(screen->OnEvent(test::gui(EGUI_EVENT_FOCUSED, child)));
    EXPECT_EQ(child, env->getFocus());

    // Events sent by hand do not move the focus, so its change is the screen's own doing. The
    // screen takes the focus itself and does not give it back to the child.
    EXPECT_FALSE(screen->OnEvent(test::gui(EGUI_EVENT_FOCUSED, outside)));
    EXPECT_EQ(screen, env->getFocus());
}

TEST_F(GuiModalScreen, ItAbsorbsWhatReachesItExceptClosingAndFocus)
{
    struct Case
    {
        const char* name;
        SEvent event;
        // What the screen returns. The recording parent answers false unless told otherwise, so a
        // true comes from the screen.
        bool answer;
        const char* parentSees;
    } cases[] = {
        {"a click", test::gui(EGUI_EVENT_BUTTON_CLICKED, child), true, "parent:gui5"},
        {"a hover", test::gui(EGUI_EVENT_HOVERED, screen), true, "parent:hovered"},
        {"a key", test::key(0x41), true, "parent:key65"},
        {"a pointer move", test::mouse(EMIE_MOUSE_MOVED, 5, 5), true, "parent:mouse6"},
        {"a closed element, as the parent answers", test::gui(EGUI_EVENT_ELEMENT_CLOSED, child), false,
         "parent:gui4"},
    };
    for (const Case& c : cases) {
        log.clear();
        EXPECT_EQ(c.answer, screen->OnEvent(c.event)) << c.name;
        EXPECT_TRUE(logged(c.parentSees)) << c.name;
    }
    // The parent's answer decides whether a closing element stays.
    static_cast<test::RecordingElement*>(parent)->takenKinds.push_back(EGUI_EVENT_ELEMENT_CLOSED);
    EXPECT_TRUE(screen->OnEvent(test::gui(EGUI_EVENT_ELEMENT_CLOSED, child)));
}

TEST_F(GuiModalScreen, AClickOutsideTheChildrenBlinksTheirFramesFor300Ms)
{
    // Routed as the device posts it: the press lands on the screen beside the child.
    os::Timer::setTime(1000);
    env->postEventFromUser(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 20, 20));

    // The expected phase follows the engine time, not the time since the press: frames show in odd
    // spans of 70 ms. 1050 / 70 = 15 is odd and shows, 1120 / 70 = 16 is even and does not. At
    // 1330 the span is 19, but more than 300 ms have passed since 1000, so the blink is over.
    struct Case
    {
        u32 time;
        bool frame;
    } cases[] = {
        {1000, false}, {1049, false}, {1050, true},  {1119, true},  {1120, false}, {1189, false},
        {1190, true},  {1259, true},  {1260, false}, {1299, false}, {1330, false}, {2050, false},
    };
    for (const Case& c : cases) {
        const std::vector<test::DriverCall> frames = framesAt(c.time);
        ASSERT_EQ(c.frame ? 1u : 0u, frames.size()) << c.time;
        if (!c.frame)
            continue;
        // The child's rectangle grown by one pixel on each side.
        EXPECT_EQ(Rect(99, 99, 201, 151), frames[0].dest);
        EXPECT_EQ(env->getSkin()->getColor(EGDC_3D_HIGHLIGHT), frames[0].leftUp);
        EXPECT_TRUE(frames[0].clipped);
        EXPECT_EQ(screen->getAbsoluteClippingRect(), frames[0].clip);
    }
}

TEST_F(GuiModalScreen, OnlyVisibleChildrenBlinkAndEveryChildDrawsOverItsFrame)
{
    IGUIElement* hidden = test::addRecording(env, screen, "hidden", Rect(0, 0, 5, 5), &log);
    // A hidden child gets neither a frame nor a draw, so both lists below hold the other two
    // alone.
    hidden->setVisible(false);
    test::addRecording(env, screen, "second", Rect(10, 10, 20, 20), &log);
    os::Timer::setTime(2000);
    screen->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 0, 0));
    log.clear();

    // Only 30 ms after the press, yet the frames are due, as 2030 / 70 = 29 is odd.
    const std::vector<test::DriverCall> frames = framesAt(2030);
    ASSERT_EQ(2u, frames.size());
    EXPECT_EQ(Rect(99, 99, 201, 151), frames[0].dest);
    EXPECT_EQ(Rect(9, 9, 21, 21), frames[1].dest);
    EXPECT_EQ((test::EventLog{"child:draw", "second:draw"}), log);
}

TEST_F(GuiModalScreen, WithoutASkinNothingIsDrawn)
{
    os::Timer::setTime(3000);
    screen->OnEvent(test::mouse(EMIE_LMOUSE_PRESSED_DOWN, 0, 0));
    log.clear();
    env->setSkin(nullptr);
    // 3010 / 70 = 43 is odd, so a frame would be due; the missing skin is what stops it. The
    // children are not drawn either.
    EXPECT_TRUE(framesAt(3010).empty());
    EXPECT_TRUE(log.empty());
}

TEST_F(GuiModalScreen, RemovingTheOnlyChildRemovesTheScreen)
{
    IGUIElement* second = test::addRecording(env, screen, "second", Rect(0, 0, 5, 5), &log);
    // One child is left, so the screen stays and is the single child of the parent.
    second->remove();
    EXPECT_EQ(1u, parent->getChildren().size());

    // The test holds no reference, so the child is destroyed, and the screen's pointer must not be
    // used afterwards.
    child->remove();
    EXPECT_TRUE(logged("child:destroyed"));
    EXPECT_TRUE(parent->getChildren().empty());
}

TEST_F(GuiModalScreen, ItKeepsNoAttributes)
{
    io::CAttributes* out = new io::CAttributes(nullptr);
    screen->serializeAttributes(out, nullptr);
    EXPECT_EQ(0u, out->getAttributeCount());

    io::CAttributes* in = new io::CAttributes(nullptr);
    // These values differ from the screen's own, so reading one of them would show below.
    in->addInt("Id", 7, false);
    in->addBool("Visible", false, false);
    in->addRect("Rect", Rect(1, 2, 3, 4), false);
    screen->deserializeAttributes(in, nullptr);
    EXPECT_EQ(-1, screen->getID());
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(Rect(0, 0, 320, 480), screen->getAbsolutePosition());
    in->drop();
    out->drop();
}

TEST(GuiModalWindow, AModalWindowSitsInAScreenOverItsParentAndHasTheFocus)
{
    test::RecordingVideoDriver* driver = new test::RecordingVideoDriver();
    CGUIEnvironment* env = new CGUIEnvironment(nullptr, driver, nullptr);
    IGUIEnvironment* hub = env;

    IGUIWindow* plain = hub->addWindow(Rect(0, 0, 100, 100), false, L"plain");
    EXPECT_EQ(env, plain->getParent());

    // No parent is given, so the screen covers the root. The ID 4 goes to the window, while the
    // screen has -1.
    IGUIWindow* window = hub->addWindow(Rect(10, 10, 110, 110), true, L"modal", nullptr, 4);
    IGUIElement* screen = window->getParent();
    ASSERT_NE(nullptr, screen);
    EXPECT_EQ(EGUI_ELEMENT_MODAL_SCREEN, screen->getType());
    EXPECT_EQ(-1, screen->getID());
    EXPECT_EQ(env, screen->getParent());
    EXPECT_EQ(Rect(0, 0, 320, 480), screen->getAbsolutePosition());
    EXPECT_EQ(4, window->getID());
    EXPECT_STREQ(L"modal", window->getText());
    EXPECT_EQ(window, env->getFocus());

    // The window outside the screen cannot take the focus.
    EXPECT_FALSE(env->setFocus(plain));
    EXPECT_EQ(window, env->getFocus());
    env->drop();
    driver->drop();
}

} // namespace
