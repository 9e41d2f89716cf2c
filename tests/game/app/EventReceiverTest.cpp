/*
 * Pins down how the event receiver turns engine events into device state, global flags and
 * platform calls, and how the coordinate helpers convert between screen spaces. Receiver tests
 * pass an event to OnEvent and then look at the mouse, keyboard, touch pad or flags. Cursor and
 * touch points change during that call, while button and key presses show only after nextFrame.
 * OnEvent returns true for activation events and false for the other kinds sent here.
 */
#include "game/common/input/InputTestSupport.h"

#include "app/ExampleEventReceiver.h"
#include "common/runtime/GameGlobals.h"
#include "common/sound/InGameMediaPlayer.h"
#include "engine/device/DeviceTestSupport.h"
#include "video/CNullDriver.h"

#include <pdl.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

vuz::SEvent pointer(int kind, int x, int y, int index = 0)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_MOUSE_INPUT_EVENT;
    event.pointerIndex = index;
    event.mouseX = x;
    event.mouseY = y;
    event.mouseEvent = kind;
    return event;
}

// A value of 1 means the application is active again; any other value, 0 and 7 in the tests below,
// counts as a deactivation.
vuz::SEvent activation(int value)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_USER_EVENT;
    event.activation = value;
    return event;
}

// The code may carry bits above the low byte, which the keyboard ignores but the single-step keys
// do not.
vuz::SEvent key(int code, bool down)
{
    vuz::SEvent event{};
    event.eventType = vuz::EET_KEY_INPUT_EVENT;
    event.keyCode = code;
    event.pressedDown = down;
    return event;
}

// Records the arguments the receiver passes, which the real pad ignores.
class SpyTouchPad : public TouchPad
{
public:
    struct Call
    {
        std::string kind;
        float x, y;
        double time;
        int count;
        float prevX, prevY;
        long id;
    };

    SpyTouchPad() : TouchPad("TOUCHPAD_0") {}

    // Records first and then runs the base class, so the touch still takes effect on this pad. The
    // other two overrides do the same.
    void touchBegan(float x, float y, double time, int count, float px, float py, long id) override
    {
        Calls.push_back({"began", x, y, time, count, px, py, id});
        TouchPad::touchBegan(x, y, time, count, px, py, id);
    }
    void touchMoved(float x, float y, double time, int count, float px, float py, long id) override
    {
        Calls.push_back({"moved", x, y, time, count, px, py, id});
        TouchPad::touchMoved(x, y, time, count, px, py, id);
    }
    void touchEnded(float x, float y, double time, int count, float px, float py, long id) override
    {
        Calls.push_back({"ended", x, y, time, count, px, py, id});
        TouchPad::touchEnded(x, y, time, count, px, py, id);
    }

    std::vector<Call> Calls;
};

class EventReceiverTest : public test::InputFixture
{
protected:
    void SetUp() override
    {
        g_isInterrupted = false;
        gSingleStepEnabled = false;
        gStepForward = false;
        platform::pdlClearCalls();
        test::createStandardInputDevices();
        Root* root = Root::GetSingleton();
        keyboard = root->GetKeyBoard();
        mouse = root->GetMouse();
        touchPad = root->GetTouchPad();
    }

    void TearDown() override
    {
        g_isInterrupted = false;
        gSingleStepEnabled = false;
        gStepForward = true;
        // An interruption makes the media player, as the application's would.
        SAFE_DELETE(InGameMediaPlayer::Instance());
        test::InputFixture::TearDown();
    }

    // Routes the receiver to a spy in place of the registered pad.
    SpyTouchPad& spyOnTouches()
    {
        // Only Root's pointer changes; touchPad still names the pad found in SetUp. The spy is a
        // fixture member, so the pointer stays valid through TearDown.
        Root::GetSingleton()->m_touchPad = &spy;
        return spy;
    }

    // Turns the input gathered since the last call into the frame state that queries such as
    // WasButtonPressed read. A press sent after it waits for the next call.
    void nextFrame() { InputManager::GetSingleton()->Update(); }

    ExampleEventReceiver receiver;
    Keyboard* keyboard = nullptr;
    Mouse* mouse = nullptr;
    TouchPad* touchPad = nullptr;
    SpyTouchPad spy;
};

TEST_F(EventReceiverTest, FingerPressAndReleaseReachMouseAndTouchPad)
{
    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_LMOUSE_PRESSED_DOWN, 120, 200, 1)));
    EXPECT_EQ(mouse->m_cursorX, 120);
    EXPECT_EQ(mouse->m_cursorY, 200);
    // The point is looked up once and read again after the move and the release, so the pad has to
    // keep updating the same entry for finger 1.
    const _TouchPointInfo* finger = touchPad->GetTouchPoint(1);
    ASSERT_NE(finger, nullptr);
    EXPECT_TRUE(finger->down);
    EXPECT_EQ(finger->x, 120.0f);
    nextFrame();
    EXPECT_TRUE(mouse->WasButtonPressed(0));
    EXPECT_TRUE(mouse->IsButtonDown(0));

    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_MOUSE_MOVED, 130, 210, 1)));
    EXPECT_EQ(mouse->m_cursorX, 130);
    EXPECT_EQ(finger->x, 130.0f);
    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_LMOUSE_LEFT_UP, 131, 211, 1)));
    EXPECT_EQ(mouse->m_cursorY, 211);
    EXPECT_FALSE(finger->down);
    nextFrame();
    EXPECT_TRUE(mouse->WasButtonReleased(0));
    EXPECT_FALSE(mouse->IsButtonDown(0));
}

// Finger 2's first move reports 5, 6 as its previous position although finger 0 made that move, so
// the last move position is shared between pointers. Press and release pass 0, 0 instead.
TEST_F(EventReceiverTest, TouchArgumentsAndThePreviousMovePosition)
{
    SpyTouchPad& pad = spyOnTouches();
    receiver.OnEvent(pointer(vuz::EMIE_MOUSE_MOVED, 5, 6, 0));
    receiver.OnEvent(pointer(vuz::EMIE_LMOUSE_PRESSED_DOWN, 50, 60, 2));
    receiver.OnEvent(pointer(vuz::EMIE_MOUSE_MOVED, 70, 80, 2));
    receiver.OnEvent(pointer(vuz::EMIE_MOUSE_MOVED, 71, 82, 2));
    receiver.OnEvent(pointer(vuz::EMIE_LMOUSE_LEFT_UP, 72, 83, 2));

    ASSERT_EQ(pad.Calls.size(), 5u);
    const struct {
        const char* kind;
        float x, y, prevX, prevY;
        long id;
    } expected[] = {
        {"moved", 5, 6, -1, -1, 0}, // previous position: whatever the last move left
        {"began", 50, 60, 0, 0, 2},
        {"moved", 70, 80, 5, 6, 2}, // the press does not count as a move
        {"moved", 71, 82, 70, 80, 2},
        {"ended", 72, 83, 0, 0, 2},
    };
    for (size_t i = 0; i < pad.Calls.size(); ++i) {
        const SpyTouchPad::Call& call = pad.Calls[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(call.kind, expected[i].kind);
        EXPECT_EQ(call.x, expected[i].x);
        EXPECT_EQ(call.y, expected[i].y);
        if (i > 0) {
            EXPECT_EQ(call.prevX, expected[i].prevX);
            EXPECT_EQ(call.prevY, expected[i].prevY);
        }
        EXPECT_EQ(call.id, expected[i].id);
        EXPECT_EQ(call.count, 1);
        // No application: the game clock reads 0.
        EXPECT_EQ(call.time, 0.0);
    }
}

// Each case is checked against all three buttons, so an event that reached the wrong one would
// fail. After the middle press only button 1 may report a press, and after its release only button
// 1 may report a release.
TEST_F(EventReceiverTest, MiddleAndRightButtonsTouchOnlyTheMouse)
{
    SpyTouchPad& pad = spyOnTouches();
    mouse->m_cursorX = 9;
    const struct {
        int kind;
        unsigned char button;
        bool down;
    } cases[] = {{vuz::EMIE_MMOUSE_PRESSED_DOWN, 1, true},
                 {vuz::EMIE_MMOUSE_LEFT_UP, 1, false},
                 {vuz::EMIE_RMOUSE_PRESSED_DOWN, 2, true},
                 {vuz::EMIE_RMOUSE_LEFT_UP, 2, false}};
    for (const auto& c : cases) {
        EXPECT_FALSE(receiver.OnEvent(pointer(c.kind, 300, 300)));
        nextFrame();
        for (unsigned char b = 0; b < 3; ++b) {
            const bool changed = b == c.button;
            EXPECT_EQ(mouse->WasButtonPressed(b), changed && c.down) << c.kind << " button " << int(b);
            EXPECT_EQ(mouse->WasButtonReleased(b), changed && !c.down) << c.kind << " button " << int(b);
        }
    }
    EXPECT_TRUE(pad.Calls.empty());
    EXPECT_EQ(mouse->m_cursorX, 9);
    // The wheel and unknown kinds are ignored.
    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_MOUSE_WHEEL, 1, 1)));
    EXPECT_FALSE(receiver.OnEvent(pointer(42, 1, 1)));
    EXPECT_TRUE(pad.Calls.empty());
}

TEST_F(EventReceiverTest, PointerEventsWithoutDevices)
{
    Root* root = Root::GetSingleton();
    // A mouse without a touch pad still follows the finger.
    root->m_touchPad = nullptr;
    InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_MOUSE, TOUCHPAD_NAME);
    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_LMOUSE_PRESSED_DOWN, 10, 10)));
    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_MOUSE_MOVED, 11, 10)));
    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_LMOUSE_LEFT_UP, 12, 10)));
    EXPECT_EQ(mouse->m_cursorX, 12);

    // Without a mouse nothing is touched.
    InputManager::GetSingleton()->DestroyAllInputDevices();
    EXPECT_FALSE(receiver.OnEvent(pointer(vuz::EMIE_LMOUSE_PRESSED_DOWN, 10, 10)));
    EXPECT_FALSE(receiver.OnEvent(key(0, true)));
}

// 0x100 | 10 is 266, whose low byte is 10, the raw code for jump. The release sends plain 10 and
// has to reach the same key.
TEST_F(EventReceiverTest, KeyEventsDriveTheKeyboard)
{
    // Only the low byte is the raw code.
    EXPECT_FALSE(receiver.OnEvent(key(0x100 | 10, true)));
    nextFrame();
    EXPECT_TRUE(keyboard->WasKeyPressed(GAME_KEY_JUMP));
    EXPECT_FALSE(receiver.OnEvent(key(10, false)));
    nextFrame();
    EXPECT_TRUE(keyboard->WasKeyReleased(GAME_KEY_JUMP));
    EXPECT_FALSE(gSingleStepEnabled);
    EXPECT_FALSE(gStepForward);
}

// The rows run in order, each building on the flags left by the one before. Releasing 0x31 toggles
// single stepping and releasing 0x32 sets the step flag. Code 0x131 has the low byte 0x31 but
// changes nothing, so these keys are matched on the whole code. The last release turns single
// stepping off and leaves the step flag set.
TEST_F(EventReceiverTest, SingleStepKeysActOnRelease)
{
    const struct {
        int code;
        bool down;
        bool singleStep;
        bool stepForward;
    } steps[] = {
        {0x31, true, false, false},  {0x31, false, true, false}, {0x32, true, true, false},
        {0x32, false, true, true},   {0x131, false, true, true}, {0x31, false, false, true},
    };
    for (const auto& s : steps) {
        EXPECT_FALSE(receiver.OnEvent(key(s.code, s.down)));
        EXPECT_EQ(gSingleStepEnabled, s.singleStep) << std::hex << s.code << " " << s.down;
        EXPECT_EQ(gStepForward, s.stepForward) << std::hex << s.code << " " << s.down;
    }

    // Without a keyboard the event is ignored altogether.
    InputManager::GetSingleton()->DestroyAllInputDevices();
    // With a keyboard this release would turn the flag from false to true, so a flag that stays
    // false shows the toggle was skipped.
    receiver.OnEvent(key(0x31, false));
    EXPECT_FALSE(gSingleStepEnabled);
}

// The handler clears the frame state at once and also releases the keys it saw as held, so the
// next update does not bring them back. No release is reported for them, so code that watches for
// releases sees none.
TEST_F(EventReceiverTest, DeactivationInterruptsAndReleasesHeldKeys)
{
    keyboard->PressKey(6); // up and right
    keyboard->PressKey(10);
    mouse->PressButton(0);
    nextFrame();
    keyboard->PressKey(11); // gathered for the next frame
    ASSERT_TRUE(keyboard->IsKeyDown(GAME_KEY_UP | GAME_KEY_RIGHT | GAME_KEY_JUMP));

    EXPECT_TRUE(receiver.OnEvent(activation(0)));
    EXPECT_TRUE(g_isInterrupted);
    EXPECT_TRUE(platform::pdlCalls().empty());
    EXPECT_FALSE(keyboard->IsAnyKeyDown());
    EXPECT_FALSE(keyboard->WasAnyKeyReleased());
    EXPECT_FALSE(mouse->WasButtonPressed(0));
    EXPECT_FALSE(mouse->IsButtonDown(0));

    // The held keys stay up; only the key pressed after the snapshot, which
    // the handler could not see, is still live.
    nextFrame();
    EXPECT_FALSE(keyboard->IsKeyDown(GAME_KEY_UP | GAME_KEY_RIGHT | GAME_KEY_JUMP));
    EXPECT_FALSE(keyboard->WasAnyKeyReleased());
    // Passes when no press is reported at all, or when the whip key is among the presses. It fails
    // if another key is reported without it.
    EXPECT_FALSE(keyboard->WasAnyKeyPressed() && !keyboard->WasKeyPressed(GAME_KEY_WHIP));
    // The mouse keeps its live state: the finger is still on the glass.
    EXPECT_TRUE(mouse->IsButtonDown(0));

    // A second deactivation releases again.
    keyboard->PressKey(12);
    nextFrame();
    EXPECT_TRUE(receiver.OnEvent(activation(0)));
    EXPECT_TRUE(g_isInterrupted);
    nextFrame();
    EXPECT_FALSE(keyboard->IsKeyDown(GAME_KEY_PAUSE));
}

TEST_F(EventReceiverTest, ReactivationAfterAnInterruption)
{
    // Not interrupted: absorbed, nothing else.
    EXPECT_TRUE(receiver.OnEvent(activation(1)));
    EXPECT_FALSE(g_isInterrupted);
    EXPECT_TRUE(platform::pdlCalls().empty());

    // Any value but 1 is a deactivation.
    EXPECT_TRUE(receiver.OnEvent(activation(7)));
    EXPECT_TRUE(g_isInterrupted);

    keyboard->PressKey(0);
    nextFrame();
    EXPECT_TRUE(receiver.OnEvent(activation(1)));
    EXPECT_FALSE(g_isInterrupted);
    // The calls are compared as a sequence, so the music notification has to come before the
    // orientation is set.
    const std::vector<platform::PdlCall> expected = {{"NotifyMusicPlaying", 1, ""}, {"SetOrientation", 3, ""}};
    EXPECT_EQ(platform::pdlCalls(), expected);
    // The reactivation releases held keys too.
    EXPECT_FALSE(keyboard->IsKeyDown(GAME_KEY_UP));
    nextFrame();
    EXPECT_FALSE(keyboard->IsKeyDown(GAME_KEY_UP));

    // Once only.
    EXPECT_TRUE(receiver.OnEvent(activation(1)));
    // The first reactivation cleared the flag, and without it the handler makes no platform calls,
    // so the count stays at two.
    EXPECT_EQ(platform::pdlCalls().size(), 2u);
}

TEST_F(EventReceiverTest, InterruptWithoutDevicesIsHarmless)
{
    InputManager::GetSingleton()->DestroyAllInputDevices();
    EXPECT_TRUE(receiver.OnEvent(activation(0)));
    EXPECT_TRUE(receiver.OnEvent(activation(1)));
    EXPECT_FALSE(g_isInterrupted);
}

// The zeroed event has activation 0, which would be a deactivation in a user event. The flag
// staying false shows that the field is not acted on for other types.
TEST_F(EventReceiverTest, OtherEventsAreNotAbsorbed)
{
    vuz::SEvent event{};
    for (int type : {int(vuz::EET_GUI_EVENT), int(vuz::EET_LOG_TEXT_EVENT), 9}) {
        event.eventType = type;
        EXPECT_FALSE(receiver.OnEvent(event)) << type;
    }
    EXPECT_FALSE(g_isInterrupted);
}

// Going to logic space scales by 3/2, cuts the fraction towards zero and then adds 67 to x. So 3,
// 5 gives 4.5 and 7.5, cut to 4 and 7, and ends at 71, 7. The negative row fixes the order: -1
// gives -1.5, cut to -1, then 66, whereas adding 67 first would give 65.
TEST(CoordinateHelpers, LogicSpaceAndBack)
{
    const struct {
        int x, y;
        int logicX, logicY;
    } cases[] = {{0, 0, 67, 0}, {480, 320, 787, 480}, {1, 1, 68, 1}, {3, 5, 71, 7}, {-1, -3, 66, -4}};
    for (const auto& c : cases) {
        int x = c.x, y = c.y;
        ConvertCoord2LogicSpace(x, y);
        EXPECT_EQ(x, c.logicX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.logicY) << c.x << "," << c.y;
    }

    // The way back subtracts 67 from x before scaling by 2/3, again cutting towards zero: x 0
    // becomes -67, then -44.67, then -44. Cutting loses information, so 1, 1 goes to 68, 1 and
    // comes back as 0, 0.
    const struct {
        int x, y;
        int screenX, screenY;
    } back[] = {{67, 0, 0, 0}, {787, 480, 480, 320}, {0, 1, -44, 0}, {68, 2, 0, 1}, {100, -3, 22, -2}};
    for (const auto& c : back) {
        int x = c.x, y = c.y;
        ConvertLogicSpace2Screen(x, y);
        EXPECT_EQ(x, c.screenX) << c.x << "," << c.y;
        EXPECT_EQ(y, c.screenY) << c.x << "," << c.y;
    }

    // Only a 480-wide logic screen is converted.
    const int saved = LOGIC_SCREEN_WIDTH;
    LOGIC_SCREEN_WIDTH = 320;
    int x = 10, y = 20;
    ConvertCoord2LogicSpace(x, y);
    ConvertLogicSpace2Screen(x, y);
    LOGIC_SCREEN_WIDTH = saved;
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

// The null driver with an orientation the test chooses.
class OrientedDriver : public vuz::video::CNullDriver
{
public:
    explicit OrientedDriver(const vuz::core::dimension2d<vuz::s32>& size) : CNullDriver(nullptr, size) {}
    // Reads the field on each call, so a test can turn the same driver between conversions.
    vuz::video::E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }
    vuz::video::E_ORTHO_ORIENTATION Orientation = vuz::video::EOO_0;
};

class DeviceScreenTest : public test::DeviceFixture
{
protected:
    void TearDown() override
    {
        // Root goes before the device fixture is torn down, since m_driver may point at the
        // device's own driver.
        SAFE_DELETE(Root::Instance());
        test::DeviceFixture::TearDown();
    }
};

TEST_F(DeviceScreenTest, DeviceScreenToGameForEachOrientation)
{
    ASSERT_NE(create(vuz::video::EDT_NULL), nullptr);
    Root* root = Root::GetSingleton();
    root->m_driver = Device->getVideoDriver();
    ASSERT_NE(root->m_driver, nullptr);
    ASSERT_EQ(root->m_driver->getScreenSize(), (vuz::core::dimension2d<vuz::s32>(320, 480)));

    // The device's own driver: orientation 0.
    int x = 10, y = 470;
    ConvertDeviceScreen2Game(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 470);

    OrientedDriver* driver = new OrientedDriver(root->m_driver->getScreenSize());
    root->m_driver = driver;
    // On a 320 by 480 screen, minus 90 gives 480 - y, x; 180 gives 320 - x, 480 - y; and 90 gives
    // y, 320 - x. The point 10, 470 thus becomes 10, 10, then 310, 10, then 470, 310. The corner
    // 0, 0 maps to the full 480 or 320, not one less.
    const struct {
        vuz::video::E_ORTHO_ORIENTATION orientation;
        int x, y;
        int gameX, gameY;
    } cases[] = {
        {vuz::video::EOO_0, 10, 470, 10, 470},      {vuz::video::EOO_MINUS_90, 10, 470, 10, 10},
        {vuz::video::EOO_MINUS_90, 0, 0, 480, 0},   {vuz::video::EOO_180, 10, 470, 310, 10},
        {vuz::video::EOO_180, 0, 0, 320, 480},      {vuz::video::EOO_90, 10, 470, 470, 310},
        {vuz::video::EOO_90, 0, 0, 0, 320},         {vuz::video::EOO_90, 319, 479, 479, 1},
    };
    for (const auto& c : cases) {
        driver->Orientation = c.orientation;
        x = c.x;
        y = c.y;
        ConvertDeviceScreen2Game(x, y);
        EXPECT_EQ(x, c.gameX) << c.orientation << ": " << c.x << "," << c.y;
        EXPECT_EQ(y, c.gameY) << c.orientation << ": " << c.x << "," << c.y;
    }
    // Root must not keep a pointer to the driver once drop gives up the reference that came with
    // new.
    root->m_driver = nullptr;
    driver->drop();
}

// EXPECT_DEATH runs its block in a child process, so the changes made to Root there do not reach
// this one. The pattern ties the failure to an assertion in ExampleEventReceiver.cpp, so a crash
// elsewhere does not pass.
TEST(DeviceScreenDeathTest, MissingDriverOrUnknownOrientationIsFatal)
{
    EXPECT_DEATH(
        {
            Root::GetSingleton()->m_driver = nullptr;
            int x = 0;
            int y = 0;
            ConvertDeviceScreen2Game(x, y);
        },
        "ExampleEventReceiver\\.cpp:[0-9]+: .*Assertion `pdriver' failed");
    EXPECT_DEATH(
        {
            OrientedDriver* driver = new OrientedDriver(vuz::core::dimension2d<vuz::s32>(320, 480));
            driver->Orientation = static_cast<vuz::video::E_ORTHO_ORIENTATION>(4);
            Root::GetSingleton()->m_driver = driver;
            int x = 0;
            int y = 0;
            ConvertDeviceScreen2Game(x, y);
        },
        "ExampleEventReceiver\\.cpp:[0-9]+: .*Assertion `0' failed");
}

} // namespace
