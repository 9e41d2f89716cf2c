/*
 * Follows SDL events from the queue through the device's run() to whoever receives them. The first
 * tests push events, pump once and read what a recording receiver got: coordinates turned into the
 * game's space, finger, kind and activation. The later ones swap the GUI and the scene for doubles
 * made by a factory, which log their turn in one shared list, so that the order of asking can be
 * compared as a whole. That list and the doubles' answers are static and outlive a test, so the
 * fixtures that use them reset them in TearDown.
 */
#include "DeviceTestSupport.h"

#include "device/CVuzFactory.h"
#include "gui/CGUIEnvironment.h"
#include "scene/CSceneManager.h"
#include "video/IVideoDriver.h"

#include <string>

namespace {

using namespace vuz;
using test::DeviceFixture;
using test::RecordingReceiver;

class DeviceEvents : public DeviceFixture
{
protected:
    void SetUp() override
    {
        DeviceFixture::SetUp();
        ASSERT_NE(create(video::EDT_OPENGLES1, &Receiver), nullptr);
        // Whatever SDL queued on its own is not part of the test.
        Device->run();
        Receiver.Events.clear();
    }

    RecordingReceiver Receiver;
};

struct Touch
{
    s32 x, y;
};

// The window point is what SDL reports, the game point what the receiver must see for it.
struct OrientationCase
{
    video::E_ORTHO_ORIENTATION orientation;
    Touch window;
    Touch game;
};

// The parameter comes in through WithParamInterface because DeviceEvents already brings the test
// base class, which TestWithParam would add a second time.
class DeviceTouchOrientation : public DeviceEvents, public ::testing::WithParamInterface<OrientationCase>
{
};

// A 90 degree turn gives y, W - x, so 100, 30 becomes 30, 220. Minus 90 gives H - y, x, hence 450,
// 100, and 180 gives W - x, H - y, hence 220, 450. The subtraction is from the full size and not
// from the last pixel, so window point 0, 0 can land on 320 or 480, one past the edge.
TEST_P(DeviceTouchOrientation, TouchesArriveInTheGamesSpace)
{
    const OrientationCase& c = GetParam();
    Device->getVideoDriver()->setOrthoOrientation(c.orientation);
    test::pushButton(SDL_MOUSEBUTTONDOWN, 0, static_cast<Uint16>(c.window.x), static_cast<Uint16>(c.window.y));
    ASSERT_TRUE(Device->run());
    ASSERT_EQ(Receiver.Events.size(), 1u);
    EXPECT_EQ(Receiver.Events[0].mouseX, c.game.x);
    EXPECT_EQ(Receiver.Events[0].mouseY, c.game.y);
}

// With W = 320 and H = 480.
INSTANTIATE_TEST_SUITE_P(
    , DeviceTouchOrientation,
    ::testing::Values(OrientationCase{video::EOO_90, {0, 0}, {0, 320}},
                      OrientationCase{video::EOO_90, {319, 479}, {479, 1}},
                      OrientationCase{video::EOO_90, {100, 30}, {30, 220}},
                      OrientationCase{video::EOO_0, {0, 0}, {0, 0}},
                      OrientationCase{video::EOO_0, {319, 479}, {319, 479}},
                      OrientationCase{video::EOO_MINUS_90, {0, 0}, {480, 0}},
                      OrientationCase{video::EOO_MINUS_90, {100, 30}, {450, 100}},
                      OrientationCase{video::EOO_180, {0, 0}, {320, 480}},
                      OrientationCase{video::EOO_180, {100, 30}, {220, 450}}));

// Two fingers overlap here: the second goes down, moves and lifts while the first is held. The
// finger index must survive on each event, and the right and middle buttons must still arrive as
// left button kinds.
TEST_F(DeviceEvents, PointerEventsKeepTheirKindAndFinger)
{
    Device->getVideoDriver()->setOrthoOrientation(video::EOO_90);
    test::pushButton(SDL_MOUSEBUTTONDOWN, 0, 10, 20);
    test::pushButton(SDL_MOUSEBUTTONDOWN, 1, 30, 40, SDL_BUTTON_RIGHT);
    test::pushMotion(1, 31, 41);
    test::pushButton(SDL_MOUSEBUTTONUP, 1, 32, 42, SDL_BUTTON_MIDDLE);
    test::pushButton(SDL_MOUSEBUTTONUP, 0, 11, 21);
    ASSERT_TRUE(Device->run());

    struct Want
    {
        s32 finger, kind, x, y;
    };
    // Each row is the pushed point turned by 90 degrees, y first and then 320 - x: 10, 20 gives
    // 20, 310 and 31, 41 gives 41, 289.
    const Want want[] = {
        {0, EMIE_LMOUSE_PRESSED_DOWN, 20, 310},
        {1, EMIE_LMOUSE_PRESSED_DOWN, 40, 290},
        {1, EMIE_MOUSE_MOVED, 41, 289},
        {1, EMIE_LMOUSE_LEFT_UP, 42, 288},
        {0, EMIE_LMOUSE_LEFT_UP, 21, 309},
    };
    ASSERT_EQ(Receiver.Events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const SEvent& e = Receiver.Events[i];
        EXPECT_EQ(e.eventType, EET_MOUSE_INPUT_EVENT);
        EXPECT_EQ(e.pointerIndex, want[i].finger);
        EXPECT_EQ(e.mouseEvent, want[i].kind);
        EXPECT_EQ(e.mouseX, want[i].x);
        EXPECT_EQ(e.mouseY, want[i].y);
    }
}

// A quit makes run() return false but must not end the pump early, or the release queued behind it
// would be lost to this call.
TEST_F(DeviceEvents, QuitInTheMiddleStillDeliversTheRest)
{
    test::pushButton(SDL_MOUSEBUTTONDOWN, 0, 1, 2);
    test::pushType(SDL_QUIT);
    test::pushButton(SDL_MOUSEBUTTONUP, 0, 3, 4);
    EXPECT_FALSE(Device->run());
    ASSERT_EQ(Receiver.Events.size(), 2u);
    EXPECT_EQ(Receiver.Events[0].mouseEvent, EMIE_LMOUSE_PRESSED_DOWN);
    EXPECT_EQ(Receiver.Events[1].mouseEvent, EMIE_LMOUSE_LEFT_UP);
    // The quit belonged to that pump only.
    EXPECT_TRUE(Device->run());
}

// run() has to stay true as well, so none of these may be mistaken for a quit.
TEST_F(DeviceEvents, OtherSDLEventsAreDropped)
{
    for (Uint8 type : {SDL_KEYDOWN, SDL_KEYUP, SDL_JOYAXISMOTION, SDL_VIDEORESIZE, SDL_VIDEOEXPOSE, SDL_USEREVENT})
        test::pushType(type);
    EXPECT_TRUE(Device->run());
    EXPECT_TRUE(Receiver.Events.empty());
}

// The steps run on one device and build on each other, so their order matters. The mouse focus
// gain comes while the window is inactive and the mouse focus loss while it is active, which shows
// that neither changes the state. A combined state counts as soon as it holds a bit that matters.
TEST_F(DeviceEvents, ApplicationActivationIsPostedAndFollowed)
{
    struct Step
    {
        Uint8 gain;
        Uint8 state;
        bool posted;
        bool activeAfter;
    };
    const Step steps[] = {
        {0, SDL_APPACTIVE, true, false},
        {1, SDL_APPACTIVE, true, true},
        {0, SDL_APPINPUTFOCUS, true, false},
        // Mouse focus alone is not the application's: nothing posted, nothing changes.
        {1, SDL_APPMOUSEFOCUS, false, false},
        {1, SDL_APPINPUTFOCUS | SDL_APPMOUSEFOCUS, true, true},
        {0, SDL_APPMOUSEFOCUS, false, true},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(::testing::Message() << "gain " << int(step.gain) << " state " << int(step.state));
        Receiver.Events.clear();
        test::pushActivation(step.gain, step.state);
        EXPECT_TRUE(Device->run());
        // An unposted step must leave the list empty, which works because it is cleared before
        // each push.
        ASSERT_EQ(Receiver.Events.size(), step.posted ? 1u : 0u);
        if (step.posted) {
            EXPECT_EQ(Receiver.Events[0].eventType, EET_USER_EVENT);
            EXPECT_EQ(Receiver.Events[0].activation, step.gain);
        }
        EXPECT_EQ(Device->isWindowActive(), step.activeAfter);
        EXPECT_EQ(Device->isWindowFocused(), step.activeAfter);
    }
}

// The pair must not be folded into one event or dropped because the state ends where it began; the
// receiver sees both in order, and the last one decides the state.
TEST_F(DeviceEvents, LossAndGainInOnePumpPostTwoEvents)
{
    test::pushActivation(0, SDL_APPACTIVE);
    test::pushActivation(1, SDL_APPACTIVE);
    EXPECT_TRUE(Device->run());
    ASSERT_EQ(Receiver.Events.size(), 2u);
    EXPECT_EQ(Receiver.Events[0].activation, 0);
    EXPECT_EQ(Receiver.Events[1].activation, 1);
    EXPECT_TRUE(Device->isWindowActive());
}

// Event routing, seen through a factory whose GUI and scene record their turn.

std::vector<std::string>& trace()
{
    // Being local to the function, the list is made on first use and shared by the GUI, scene and
    // receiver doubles.
    static std::vector<std::string> s_trace;
    return s_trace;
}

// What the doubles will reply. The device makes the GUI and the scene itself, through the factory,
// so a test cannot hand them their answers directly and sets these before create().
struct Answers
{
    bool gui = false;
    bool scene = false;
    bool makeGUI = true;
};

Answers& answers()
{
    static Answers s_answers;
    return s_answers;
}

class TracingGUI : public gui::CGUIEnvironment
{
public:
    using CGUIEnvironment::CGUIEnvironment;

    bool postEventFromUser(const SEvent&) override
    {
        trace().push_back("gui");
        return answers().gui;
    }
    // Passes the call on to the real environment before noting the receiver, so the double adds a
    // record without changing what the base class does.
    void setUserEventReceiver(IEventReceiver* receiver) override
    {
        CGUIEnvironment::setUserEventReceiver(receiver);
        Receiver = receiver;
    }

    IEventReceiver* Receiver = nullptr;
};

// The name goes into the trace, so that a test with two scene managers can tell which one was
// asked.
class TracingScene : public scene::CSceneManager
{
public:
    TracingScene(const char* name, video::IVideoDriver* driver)
        : CSceneManager(driver, nullptr, nullptr, nullptr, nullptr), Name(name)
    {
    }

    bool postEventFromUser(const SEvent&) override
    {
        trace().push_back(Name);
        return answers().scene;
    }

    std::string Name;
};

// A test constructs one before create() and passes it to nobody: the device picks it up because it
// exists. Declaring it after create() would leave the device with its ordinary parts.
class TracingFactory : public CVuzFactory
{
public:
    gui::IGUIEnvironment* createGUIEnvironment(io::IFileSystem* fs, video::IVideoDriver* driver,
                                               IOSOperator* op) override
    {
        // Lets a case run a device that has no GUI at all, so that routing has to skip it.
        if (!answers().makeGUI)
            return nullptr;
        // Keeps a plain pointer for the test to look at. The reference from new goes to the
        // caller, so this pointer must not be dropped here.
        GUI = new TracingGUI(fs, driver, op);
        return GUI;
    }
    scene::ISceneManager* createSceneManager(video::IVideoDriver* driver, io::IFileSystem*, gui::ICursorControl*,
                                             gui::IGUIEnvironment*) override
    {
        return new TracingScene("scene", driver);
    }

    TracingGUI* GUI = nullptr;
};

class TracingReceiver : public IEventReceiver
{
public:
    bool OnEvent(const SEvent&) override
    {
        trace().push_back("user");
        return Absorb;
    }
    bool Absorb = false;
};

// The first five fields set the scene up; order is the trace expected from it, and absorbed is
// what postEventFromUser() must return.
struct RoutingCase
{
    bool user;
    bool userAbsorbs;
    bool makeGUI;
    bool guiAbsorbs;
    bool sceneAbsorbs;
    std::vector<std::string> order;
    bool absorbed;
};

class DeviceRouting : public DeviceFixture, public ::testing::WithParamInterface<RoutingCase>
{
protected:
    // The base class goes first, so that anything logged while it tears down is wiped as well and
    // the next case starts from an empty list and default answers.
    void TearDown() override
    {
        DeviceFixture::TearDown();
        trace().clear();
        answers() = Answers();
    }
};

// Each event is offered along the chain until one party returns true, and that ends the asking. A
// missing receiver or GUI is passed over.
TEST_P(DeviceRouting, UserReceiverThenGUIThenScene)
{
    const RoutingCase& c = GetParam();
    TracingFactory factory;
    TracingReceiver receiver;
    receiver.Absorb = c.userAbsorbs;
    answers().gui = c.guiAbsorbs;
    answers().scene = c.sceneAbsorbs;
    answers().makeGUI = c.makeGUI;
    ASSERT_NE(create(video::EDT_NULL, c.user ? &receiver : nullptr), nullptr);

    SEvent event{};
    event.eventType = EET_MOUSE_INPUT_EVENT;
    EXPECT_EQ(Device->postEventFromUser(event), c.absorbed);
    // The list was not cleared after create(), so this also requires that creation itself routes
    // no event.
    EXPECT_EQ(trace(), c.order);

    // The pump routes the same way.
    trace().clear();
    // One push must give exactly one pass along the chain; any further event in the queue would
    // add entries and fail the comparison.
    test::pushButton(SDL_MOUSEBUTTONDOWN, 0, 5, 5);
    EXPECT_TRUE(Device->run());
    EXPECT_EQ(trace(), c.order);
}

using V = std::vector<std::string>;
// In the second case all three would absorb, yet only the user is asked. The last case has no GUI
// and goes straight from the user to the scene.
INSTANTIATE_TEST_SUITE_P(, DeviceRouting,
                         ::testing::Values(RoutingCase{true, false, true, false, false, V{"user", "gui", "scene"}, false},
                                           RoutingCase{true, true, true, true, true, V{"user"}, true},
                                           RoutingCase{true, false, true, true, true, V{"user", "gui"}, true},
                                           RoutingCase{true, false, true, false, true, V{"user", "gui", "scene"}, true},
                                           RoutingCase{false, false, true, false, false, V{"gui", "scene"}, false},
                                           RoutingCase{true, false, false, false, true, V{"user", "scene"}, true}));

class DeviceReceivers : public DeviceFixture
{
protected:
    void TearDown() override
    {
        DeviceFixture::TearDown();
        trace().clear();
    }
};

// The GUI has to hear of the receiver twice: when the device is made with one, and again when it
// is replaced. Otherwise it would go on holding the first.
TEST_F(DeviceReceivers, TheGUILearnsTheUserReceiver)
{
    TracingFactory factory;
    TracingReceiver first;
    TracingReceiver second;
    ASSERT_NE(create(video::EDT_NULL, &first), nullptr);
    ASSERT_NE(factory.GUI, nullptr);
    EXPECT_EQ(factory.GUI->Receiver, &first);
    Device->setEventReceiver(&second);
    EXPECT_EQ(Device->getEventReceiver(), &second);
    EXPECT_EQ(factory.GUI->Receiver, &second);
}

TEST_F(DeviceReceivers, AnInputSceneManagerStandsInForTheMainOne)
{
    TracingFactory factory;
    ASSERT_NE(create(video::EDT_NULL), nullptr);
    TracingScene* other = new TracingScene("other", Device->getVideoDriver());
    Device->setInputReceivingSceneManager(other);
    // One reference is the test's from new, the other is the device's own.
    EXPECT_EQ(other->getReferenceCount(), 2);

    SEvent event{};
    Device->postEventFromUser(event);
    EXPECT_EQ(trace(), (V{"gui", "other"}));

    // Setting it again keeps one reference; clearing it gives the main one back.
    Device->setInputReceivingSceneManager(other);
    EXPECT_EQ(other->getReferenceCount(), 2);
    Device->setInputReceivingSceneManager(nullptr);
    EXPECT_EQ(other->getReferenceCount(), 1);
    trace().clear();
    Device->postEventFromUser(event);
    EXPECT_EQ(trace(), (V{"gui", "scene"}));

    // The device takes its reference before the test gives its own up; the other way round the
    // count would reach zero and the manager would be gone.
    Device->setInputReceivingSceneManager(other);
    other->drop();
    // The device's reference is dropped with the device.
}

} // namespace
