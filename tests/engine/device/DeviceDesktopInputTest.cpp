// The device for a maintainer at a desktop: keys with their codes and the
// character typed, and the right and middle buttons as their own kinds.

#include "DeviceTestSupport.h"

#include "device/SDLKeyCodes.h"
#include "device/SVuzCreationParameters.h"

#include <string>

namespace {

using namespace vuz;
using test::DeviceFixture;
using test::RecordingReceiver;

// The pressed state is derived from the type, so the two cannot disagree. The character is passed
// in separately because SDL 1.2 reports it beside the key symbol: an 'a' key with shift held
// carries 'A'.
void pushKey(Uint8 type, SDLKey sym, Uint16 unicode, SDLMod mod = KMOD_NONE)
{
    SDL_Event event{};
    event.type = type;
    event.key.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = sym;
    event.key.keysym.unicode = unicode;
    event.key.keysym.mod = mod;
    test::pushEvent(event);
}

// The device is not made in SetUp, since each test has to choose the desktop flag before creation;
// a test calls make() first.
class DesktopInput : public DeviceFixture
{
protected:
    void make(bool desktopInput)
    {
        SVuzCreationParameters parameters = test::gameParameters(video::EDT_OPENGLES1, &Receiver);
        parameters.desktopInput = desktopInput;
        Device = createDeviceEx(parameters);
        ASSERT_NE(Device, nullptr);
        // Pumps out what SDL queued while starting and forgets it, so that index 0 is the first
        // event a test pushes.
        Device->run();
        Receiver.Events.clear();
    }

    RecordingReceiver Receiver;
};

// Seven keys go in before a single run(), and seven events must come out in the same order. The
// code names the key and not the character, so shifted and plain 'a' would both be 0x41, while the
// modifiers come from the event itself, on releases too.
TEST_F(DesktopInput, KeysArriveWithTheirCodesCharactersAndModifiers)
{
    make(true);
    pushKey(SDL_KEYDOWN, SDLK_F2, 0);
    pushKey(SDL_KEYUP, SDLK_F2, 0);
    pushKey(SDL_KEYDOWN, SDLK_a, 'A', KMOD_LSHIFT);
    pushKey(SDL_KEYUP, SDLK_a, 0, KMOD_LSHIFT);
    pushKey(SDL_KEYDOWN, SDLK_7, '7');
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE, 8, KMOD_RCTRL);
    pushKey(SDL_KEYDOWN, SDLK_RETURN, 13);
    ASSERT_TRUE(Device->run());

    struct Want
    {
        s32 code;
        wchar_t character;
        bool down, shift, control;
    };
    // The character is 0 where the pushed event has none: for F2 and for the releases. Backspace
    // and return do carry one, 8 and 13.
    const Want want[] = {
        {0x71, 0, true, false, false},    {0x71, 0, false, false, false}, {0x41, L'A', true, true, false},
        {0x41, 0, false, true, false},    {0x37, L'7', true, false, false}, {0x08, 8, true, false, true},
        {0x0D, 13, true, false, false},
    };
    // Stops the test on a wrong count, as the loop would otherwise index past the recorded events.
    ASSERT_EQ(Receiver.Events.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const SEvent& e = Receiver.Events[i];
        EXPECT_EQ(e.eventType, EET_KEY_INPUT_EVENT);
        EXPECT_EQ(e.keyCode, want[i].code);
        EXPECT_EQ(e.character, want[i].character);
        EXPECT_EQ(e.pressedDown, want[i].down);
        EXPECT_EQ(e.shift, want[i].shift);
        EXPECT_EQ(e.control, want[i].control);
    }
}

// Eight button events are pushed but only six may arrive: the wheel, which SDL 1.2 reports as
// buttons, leaves nothing in either direction. With a width of 320 the 90 degree turn takes 100,
// 30 to 30, 320 - 100 = 220.
TEST_F(DesktopInput, EachButtonHasItsKindAndTheWheelIsNoPress)
{
    make(true);
    Device->getVideoDriver()->setOrthoOrientation(video::EOO_90);
    const struct
    {
        Uint8 button;
        s32 down, up;
    } buttons[] = {{SDL_BUTTON_LEFT, EMIE_LMOUSE_PRESSED_DOWN, EMIE_LMOUSE_LEFT_UP},
                   {SDL_BUTTON_RIGHT, EMIE_RMOUSE_PRESSED_DOWN, EMIE_RMOUSE_LEFT_UP},
                   {SDL_BUTTON_MIDDLE, EMIE_MMOUSE_PRESSED_DOWN, EMIE_MMOUSE_LEFT_UP}};
    for (const auto& b : buttons) {
        test::pushButton(SDL_MOUSEBUTTONDOWN, 0, 100, 30, b.button);
        test::pushButton(SDL_MOUSEBUTTONUP, 0, 100, 30, b.button);
    }
    test::pushButton(SDL_MOUSEBUTTONDOWN, 0, 100, 30, SDL_BUTTON_WHEELUP);
    test::pushButton(SDL_MOUSEBUTTONUP, 0, 100, 30, SDL_BUTTON_WHEELDOWN);
    ASSERT_TRUE(Device->run());
    // Each button yields a press and a release next to each other, so button i is found at 2 * i
    // and 2 * i + 1.
    ASSERT_EQ(Receiver.Events.size(), 2 * std::size(buttons));
    for (size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Receiver.Events[2 * i].mouseEvent, buttons[i].down);
        EXPECT_EQ(Receiver.Events[2 * i + 1].mouseEvent, buttons[i].up);
        // Turned into the game's space as touches are.
        EXPECT_EQ(Receiver.Events[2 * i].mouseX, 30);
        EXPECT_EQ(Receiver.Events[2 * i].mouseY, 220);
    }
}

// The phone's own input: keys dropped, every button a touch.
TEST_F(DesktopInput, WithoutItKeysAreDroppedAndEveryButtonIsATouch)
{
    // Four events go in and two come out. Here even the wheel counts as a button, so its release
    // arrives as the left button's, unlike in desktop mode.
    make(false);
    pushKey(SDL_KEYDOWN, SDLK_1, '1');
    pushKey(SDL_KEYUP, SDLK_1, 0);
    test::pushButton(SDL_MOUSEBUTTONDOWN, 0, 1, 2, SDL_BUTTON_RIGHT);
    test::pushButton(SDL_MOUSEBUTTONUP, 0, 1, 2, SDL_BUTTON_WHEELUP);
    ASSERT_TRUE(Device->run());
    ASSERT_EQ(Receiver.Events.size(), 2u);
    EXPECT_EQ(Receiver.Events[0].mouseEvent, EMIE_LMOUSE_PRESSED_DOWN);
    EXPECT_EQ(Receiver.Events[1].mouseEvent, EMIE_LMOUSE_LEFT_UP);
}

// Letters map to their upper case codes, so SDLK_a gives 0x41, and digits keep their ASCII values.
// F1 to F15 run from 0x70 to 0x7E, and keypad 5 is 0x65, apart from the 0x35 of the digit row. A
// key with no counterpart gives 0.
TEST(SDLKeyCodes, FollowTheVirtualKeyNumbering)
{
    const struct
    {
        SDLKey sdl;
        s32 code;
    } keys[] = {
        {SDLK_TAB, 0x09},    {SDLK_RETURN, 0x0D}, {SDLK_ESCAPE, 0x1B},   {SDLK_SPACE, 0x20}, {SDLK_PAGEUP, 0x21},
        {SDLK_PAGEDOWN, 0x22}, {SDLK_END, 0x23},  {SDLK_HOME, 0x24},     {SDLK_LEFT, 0x25},  {SDLK_UP, 0x26},
        {SDLK_RIGHT, 0x27},  {SDLK_DOWN, 0x28},   {SDLK_DELETE, 0x2E},   {SDLK_BACKSPACE, 0x08}, {SDLK_a, 0x41},
        {SDLK_z, 0x5A},      {SDLK_0, 0x30},      {SDLK_1, 0x31},        {SDLK_2, 0x32},     {SDLK_9, 0x39},
        {SDLK_F1, 0x70},     {SDLK_F2, 0x71},     {SDLK_F3, 0x72},       {SDLK_F15, 0x7E},   {SDLK_KP5, 0x65},
        {SDLK_MINUS, 0xBD},  {SDLK_COMMA, 0xBC},  {SDLK_LSHIFT, 0x10},   {SDLK_WORLD_0, 0},  {SDLK_UNKNOWN, 0},
    };
    for (const auto& key : keys)
        EXPECT_EQ(keyCodeFromSDL(key.sdl), key.code) << SDL_GetKeyName(key.sdl);
}

} // namespace
