// A desktop's keys and game controller, entering as SDL's own events, press
// the on-screen pad's controls as the phone's fingers would: through the
// device, the event receiver and the touch pad to the pad's flags.

#include "app/ExampleEventReceiver.h"
#include "common/base/SafeDelete.h"
#include "common/input/IPhonePad.h"
#include "common/input/InputManager.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"
#include "core/orientation.h"

#include "engine/device/DeviceTestSupport.h"
#include "game/common/input/InputTestSupport.h"
#include "game/common/input/PadSprite.h"

#include <DesktopTouch.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using platform::DesktopTouch;

// The receiver's pointer path only: activation events would start the
// interrupt handling, which this test does not set up.
class PointerReceiver : public vuz::IEventReceiver
{
public:
    bool OnEvent(const vuz::SEvent& event) override
    {
        if (event.eventType == vuz::EET_USER_EVENT)
            ++Activations;
        if (event.eventType == vuz::EET_KEY_INPUT_EVENT)
            ++Keys;
        return event.eventType == vuz::EET_MOUSE_INPUT_EVENT && Receiver.OnMouseEvent(event);
    }

    ExampleEventReceiver Receiver;
    int Activations = 0;
    int Keys = 0;
};

void pushKey(SDLKey sym, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    test::pushEvent(event);
}

void pushJoystickButton(Uint8 button, bool down)
{
    SDL_Event event{};
    event.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
    event.jbutton.which = 0;
    event.jbutton.button = button;
    event.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    test::pushEvent(event);
}

void pushJoystickAxis(Uint8 axis, Sint16 value)
{
    SDL_Event event{};
    event.type = SDL_JOYAXISMOTION;
    event.jaxis.which = 0;
    event.jaxis.axis = axis;
    event.jaxis.value = value;
    test::pushEvent(event);
}

// The pad's flag that a key's control or direction holds.
PadFlag FlagOf(const platform::KeyBinding& binding)
{
    if (binding.isDirection) {
        switch (binding.what) {
        case platform::STICK_UP: return PAD_UP;
        case platform::STICK_DOWN: return PAD_DOWN;
        case platform::STICK_LEFT: return PAD_LEFT;
        default: return PAD_RIGHT;
        }
    }
    switch (binding.what) {
    case platform::PAD_CONTROL_JUMP: return PAD_JUMP;
    case platform::PAD_CONTROL_WHIP: return PAD_WHIP;
    case platform::PAD_CONTROL_SHOOT: return PAD_SHOOT;
    default: return PAD_PAUSE;
    }
}

class DesktopKeys : public test::InputFixture
{
protected:
    void SetUp() override
    {
        test::useHeadlessSDL();
        touchpad_mode = 0;
        test::createStandardInputDevices();
        touchPad = Root::GetSingleton()->GetTouchPad();
        padSprite.Register();
        device = vuz::createDeviceEx(test::gameParameters(vuz::video::EDT_NULL, &receiver));
        ASSERT_NE(device, nullptr);
        // The game turns its picture, and the window's pointer with it.
        device->getVideoDriver()->setOrthoOrientation(vuz::video::EOO_90);
        pad.reset(new IPhonePad());
    }

    void TearDown() override
    {
        pad.reset();
        padSprite.Release();
        if (device)
            device->drop();
        SDL_Quit();
        touchpad_mode = 0;
        SAFE_DELETE(CSoundManager::Instance());
        test::InputFixture::TearDown();
    }

    // A frame as the level runs one: the events, the input snapshot, the pad.
    void Frame(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            device->run();
            InputManager::GetSingleton()->Update();
            pad->Update();
        }
    }

    // The flags the pad holds now, by name.
    std::string Held() const
    {
        static const char* const NAMES[PAD_FLAG_COUNT] = {"up", "down", "left", "right", "up-left", "down-left", "up-right",
                                                          "down-right", "stick", "shoot", "jump", "whip", "pause"};
        std::string text;
        for (int f = 0; f < PAD_FLAG_COUNT; ++f)
            if (pad->IsHeld(static_cast<PadFlag>(f)))
                text += std::string(text.empty() ? "" : " ") + NAMES[f];
        return text;
    }

    // A press of the mouse at a point of the game's landscape screen.
    void pushMouse(Uint8 type, int x, int y)
    {
        vuz::video::IVideoDriver* driver = device->getVideoDriver();
        vuz::s32 wx = x, wy = y;
        vuz::core::orientPointBack(driver->getOrthoOrientation(), 320, 480, wx, wy);
        x = wx;
        y = wy;
        if (type == SDL_MOUSEMOTION)
            test::pushMotion(0, static_cast<Uint16>(x), static_cast<Uint16>(y));
        else
            test::pushButton(type, 0, static_cast<Uint16>(x), static_cast<Uint16>(y));
    }

    PointerReceiver receiver;
    test::PadSprite padSprite;
    vuz::VuzDevice* device = nullptr;
    std::unique_ptr<IPhonePad> pad;
    TouchPad* touchPad = nullptr;
};

TEST_F(DesktopKeys, EveryKeyHoldsItsOwnControlInBothStickSchemes)
{
    for (int scheme : {0, 1}) {
        touchpad_mode = scheme;
        Frame();
        for (const platform::KeyBinding& binding : DesktopTouch::Bindings()) {
            SCOPED_TRACE(std::string(binding.name) + " scheme " + std::to_string(scheme));
            pushKey(static_cast<SDLKey>(binding.sdlKey), true);
            Frame();
            EXPECT_TRUE(pad->IsHeld(FlagOf(binding)));
            const std::string held = Held();
            // A direction touches the stick; a button holds only itself.
            EXPECT_EQ(held.find(' ') == std::string::npos, !binding.isDirection) << held;
            pushKey(static_cast<SDLKey>(binding.sdlKey), false);
            Frame(DesktopTouch::MIN_PUMPS_DOWN);
            EXPECT_EQ(Held(), "");
        }
    }
    EXPECT_EQ(receiver.Keys, 0) << "keys reach a game without --editor";
}

TEST_F(DesktopKeys, TwoArrowsHoldADiagonal)
{
    Frame();
    pushKey(SDLK_UP, true);
    pushKey(SDLK_RIGHT, true);
    Frame();
    EXPECT_EQ(Held(), "up right up-right stick");
    pushKey(SDLK_UP, false);
    Frame();
    EXPECT_EQ(Held(), "right stick");
}

TEST_F(DesktopKeys, AKeyLeavesTheMousesFingerOnTheStick)
{
    Frame();
    pushMouse(SDL_MOUSEBUTTONDOWN, 40, 235);
    Frame();
    EXPECT_EQ(Held(), "left stick");
    pushKey(SDLK_SPACE, true);
    Frame();
    EXPECT_EQ(Held(), "left stick jump");
    pushKey(SDLK_SPACE, false);
    Frame(DesktopTouch::MIN_PUMPS_DOWN);
    EXPECT_EQ(Held(), "left stick");
    const _TouchPointInfo* mouseFinger = touchPad->GetTouchPoint(0);
    ASSERT_NE(mouseFinger, nullptr);
    EXPECT_TRUE(mouseFinger->down);
    pushMouse(SDL_MOUSEBUTTONUP, 40, 235);
    Frame();
    EXPECT_EQ(Held(), "");
}

TEST_F(DesktopKeys, KeysHeldAsTheWindowLosesTheFocusAreLetGo)
{
    Frame();
    pushKey(SDLK_LEFT, true);
    pushKey(SDLK_z, true);
    Frame();
    EXPECT_EQ(Held(), "left stick shoot");
    test::pushActivation(0, SDL_APPINPUTFOCUS);
    Frame();
    EXPECT_EQ(receiver.Activations, 1);
    EXPECT_EQ(Held(), "");
    // Back in the window the keys are up, though SDL never said so.
    test::pushActivation(1, SDL_APPINPUTFOCUS);
    Frame(3);
    EXPECT_EQ(Held(), "");
    pushKey(SDLK_LEFT, true);
    Frame();
    EXPECT_EQ(Held(), "left stick");
}

// The focus following the pointer, no focus is lost: the pointer's return
// reads SDL's key state, which says which keys are down now.
TEST_F(DesktopKeys, KeysLetGoWhileThePointerWasAwayAreLetGoAsItComesBack)
{
    Uint8* keyboard = SDL_GetKeyState(nullptr);
    ASSERT_NE(keyboard, nullptr);
    Frame();
    pushKey(SDLK_RIGHT, true);
    pushKey(SDLK_SPACE, true);
    keyboard[SDLK_RIGHT] = keyboard[SDLK_SPACE] = SDL_PRESSED;
    Frame();
    EXPECT_EQ(Held(), "right stick jump");
    // The pointer leaves: the keys still count, the keyboard may be ours.
    test::pushActivation(0, SDL_APPMOUSEFOCUS);
    Frame(3);
    EXPECT_EQ(Held(), "right stick jump");
    // Space let go over another window; back over the game, Right still down.
    keyboard[SDLK_SPACE] = SDL_RELEASED;
    test::pushActivation(1, SDL_APPMOUSEFOCUS);
    device->run();
    const _TouchPointInfo* jump = touchPad->GetTouchPoint(DesktopTouch::FIRST_FINGER + platform::PAD_CONTROL_JUMP);
    ASSERT_NE(jump, nullptr);
    EXPECT_FALSE(jump->down);
    EXPECT_LT(jump->x, 0.0f) << "lifted off the screen, where nothing takes it for a tap";
    InputManager::GetSingleton()->Update();
    pad->Update();
    EXPECT_EQ(Held(), "right stick");
    // Then Right too, with the input focus coming back.
    keyboard[SDLK_RIGHT] = SDL_RELEASED;
    test::pushActivation(1, SDL_APPINPUTFOCUS);
    Frame();
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(receiver.Activations, 1) << "only the input focus is an activation";
}

TEST_F(DesktopKeys, AControllersStickAndThreeButtonsPressTheSameControls)
{
    Frame();
    pushJoystickAxis(0, 32767);
    pushJoystickButton(0, true);
    Frame();
    EXPECT_EQ(Held(), "right stick jump");
    pushJoystickAxis(0, 0);
    pushJoystickButton(0, false);
    pushJoystickButton(1, true);
    pushJoystickButton(2, true);
    Frame(DesktopTouch::MIN_PUMPS_DOWN);
    EXPECT_EQ(Held(), "shoot whip");
}

TEST_F(DesktopKeys, InTheRacesTheArrowsTiltTheAccelerometer)
{
    pad->SetButtonMode(BUTTON_MODE_FLYING);
    Frame();
    pushKey(SDLK_LEFT, true);
    Frame();
    float x = 0.0f, y = 0.0f, z = 0.0f;
    // The application leans it by each frame's time while the key is held.
    platform::DesktopTouch::Get().AdvanceLean(500);
    GetAccelerometerParams(&x, &y, &z);
    EXPECT_GT(y, 0.0f);
    EXPECT_EQ(Held(), "");
    EXPECT_EQ(touchPad->GetTouchPoint(DesktopTouch::FIRST_FINGER + platform::PAD_CONTROL_STICK), nullptr);
    // The race's invisible jump sector still counts, as on the phone.
    pushKey(SDLK_SPACE, true);
    Frame();
    EXPECT_EQ(Held(), "jump");
    pushKey(SDLK_LEFT, false);
    pushKey(SDLK_SPACE, false);
    // Back on foot the arrows press the stick and tilt nothing.
    pad->SetButtonMode(BUTTON_MODE_DEFAULT);
    pushKey(SDLK_RIGHT, true);
    Frame(DesktopTouch::MIN_PUMPS_DOWN);
    GetAccelerometerParams(&x, &y, &z);
    EXPECT_EQ(y, 0.0f);
    EXPECT_EQ(Held(), "right stick");
}

TEST_F(DesktopKeys, APausedOrInactivePadIsNotPressed)
{
    Frame();
    pushKey(SDLK_RIGHT, true);
    Frame();
    EXPECT_EQ(Held(), "right stick");
    // The level pauses: the finger slides off the screen, so that the menu
    // over the level takes no tap where the stick was.
    pad->ClearAllKeys();
    device->run();
    const _TouchPointInfo* stick = touchPad->GetTouchPoint(DesktopTouch::FIRST_FINGER);
    ASSERT_NE(stick, nullptr);
    EXPECT_FALSE(stick->down);
    EXPECT_LT(stick->x, 0.0f);
    // Resumed with the key still held, the stick is held again.
    Frame(2);
    EXPECT_EQ(Held(), "right stick");
    pad->SetButtonMode(BUTTON_MODE_INACTIVE);
    Frame();
    device->run();
    EXPECT_FALSE(touchPad->GetTouchPoint(DesktopTouch::FIRST_FINGER)->down);
}

} // namespace
