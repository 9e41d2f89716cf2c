#pragma once

// The phone's touch screen and accelerometer at a desktop. A desktop has one
// pointer and no accelerometer, so keys (and a game controller, where SDL
// opens one) press the on-screen pad's controls as fingers of their own, at
// the places the game gives for its pad, and tilt the accelerometer while
// the game reads it. The device feeds in SDL's key and controller events and
// posts the fingers handed back as touches; the game keeps seeing touches
// and accelerometer readings, never keys. Main thread only.

#include <vector>

namespace platform {

enum PadControl { PAD_CONTROL_STICK, PAD_CONTROL_JUMP, PAD_CONTROL_WHIP, PAD_CONTROL_SHOOT, PAD_CONTROL_PAUSE, PAD_CONTROL_COUNT };

enum StickDirection { STICK_UP, STICK_DOWN, STICK_LEFT, STICK_RIGHT, STICK_DIRECTION_COUNT };

// Where the pad's controls lie, in pixels of the 480 x 320 landscape touch space.
struct PadPlaces
{
    float stickX = 0.0f;
    float stickY = 0.0f;
    // How far from the stick's centre a held direction puts the finger.
    float stickReach = 0.0f;
    // The floating stick: the finger goes down on the centre and slides out;
    // otherwise it goes down where its direction lies.
    bool floatingStick = false;
    // Indexed by PadControl; the stick's entry is unused.
    float buttonX[PAD_CONTROL_COUNT] = {};
    float buttonY[PAD_CONTROL_COUNT] = {};

    bool operator==(const PadPlaces& o) const;
    bool operator!=(const PadPlaces& o) const { return !(*this == o); }
};

// One touch to post, in the landscape touch space.
struct KeyFinger
{
    enum Kind { DOWN, MOVE, UP };
    int id;
    Kind kind;
    float x;
    float y;
};

// A key of the keyboard and what it holds.
struct KeyBinding
{
    int sdlKey;
    const char* name;   // as a player reads it on the key
    bool isDirection;   // a stick direction, else a button
    int what;           // StickDirection or PadControl
};

class DesktopTouch
{
public:
    // The mouse is finger 0; the controls' fingers follow it, the stick's first.
    static constexpr int FIRST_FINGER = 1;
    // A finger lasts at least this many event pumps, so that a key tapped
    // between two frames still reaches one.
    static constexpr int MIN_PUMPS_DOWN = 2;
    // A controller's stick counts as held in a direction past half its travel.
    static constexpr int AXIS_THRESHOLD = 16384;
    // How fast a held key leans the phone (its reading per second of the
    // game's clock), and the step of a jolt.
    static constexpr float LEAN_PER_SECOND = 0.25f;
    static constexpr float JOLT_STEP = 0.5f;
    // Where a finger lifted for no reason of its own leaves: off the screen,
    // so that nothing under it takes the lift for a tap.
    static constexpr float OFF_SCREEN = -1000.0f;

    static DesktopTouch& Get();

    // The keys, one per control and direction.
    static const std::vector<KeyBinding>& Bindings();
    // The controller's buttons that press the pad's buttons, by button number.
    static const std::vector<PadControl>& JoystickButtons();

    // A pad on screen whose controls can be pressed; null for none, which
    // lifts the fingers down. Keys held when a pad comes press again.
    void SetPlaces(const PadPlaces* places);
    // The places for a picture that waits for a tap: keys held when they come
    // press nothing until let go, so only a key pressed after the picture
    // showed taps it. Play's pad coming after a time without places lets
    // them press again.
    void SetPlacesForATap(const PadPlaces* places);
    bool HasPlaces() const { return m_hasPlaces; }
    // While the game reads the accelerometer the stick's keys tilt it
    // instead: left and right lean the phone further while held, and it
    // stays leaning when let go; up and down each give a jolt. Each race
    // starts level.
    void SetTilting(bool tilting);
    bool IsTilting() const { return m_tilting; }
    // False while the keys belong to something else (the maintainer's
    // editor): fingers lift and nothing held is remembered.
    void SetKeysToPlay(bool toPlay);

    // SDL's input. OnKey is true when the key went to play, so that it is not
    // passed on as a key.
    bool OnKey(int sdlKey, bool down);
    void OnJoystickAxis(int axis, int value);
    void OnJoystickButton(int button, bool down);
    // The window lost the input focus: every key and button counts as up.
    void ReleaseAll();
    // The keyboard came back (the pointer or the focus returned): keyState
    // is the keyboard's real state, indexed by SDL key, nonzero for a key
    // down. A key seen going down that is up now was let go while another
    // window had the keyboard; it counts as up and its finger lifts off the
    // screen. A key down now that was pressed elsewhere presses nothing.
    void MatchKeyboard(const unsigned char* keyState, int keyCount);

    // Called once at the start of every event pump: lifts held back since
    // an earlier pump are due.
    void BeginPump();
    // The touches to post since the last call, in order.
    void TakeFingers(std::vector<KeyFinger>& out);

    // Once a frame of the game, with its length: a held key leans the phone
    // further while the pad is on screen.
    void AdvanceLean(unsigned frameMs);
    // The accelerometer's three axes, each in -1..1.
    void GetTilt(float& x, float& y, float& z) const;

    // Back to the state at start (tests).
    void Reset();

private:
    struct Finger
    {
        bool down = false;
        float x = 0.0f;
        float y = 0.0f;
        long pressedPump = 0;
    };

    bool DirectionHeld(int direction) const;
    bool ButtonHeld(int control) const;
    // Places come (or change): keys held now wait to be let go, or not.
    void TakePlaces(const PadPlaces& places, bool holdBackHeld);
    // A key or button let go, or told up, is held back no more.
    void ForgetHeldBack();
    // Where the control's finger should be now; false when it should be up.
    bool Wanted(int control, float& x, float& y) const;
    // Brings every finger to what the keys and buttons want.
    void Sync(bool liftOffScreen);
    void Lift(int control, bool offScreen);
    void Jolt();

    PadPlaces m_places;
    bool m_hasPlaces = false;
    bool m_tilting = false;
    bool m_keysToPlay = true;
    bool m_keyDirection[STICK_DIRECTION_COUNT] = {};
    bool m_joyDirection[STICK_DIRECTION_COUNT] = {};
    bool m_keyButton[PAD_CONTROL_COUNT] = {};
    bool m_joyButton[PAD_CONTROL_COUNT] = {};
    // Held when places for a tap came, and held since: they press nothing.
    bool m_keyDirectionBack[STICK_DIRECTION_COUNT] = {};
    bool m_joyDirectionBack[STICK_DIRECTION_COUNT] = {};
    bool m_keyButtonBack[PAD_CONTROL_COUNT] = {};
    bool m_joyButtonBack[PAD_CONTROL_COUNT] = {};
    Finger m_fingers[PAD_CONTROL_COUNT];
    float m_joltZ = 0.0f;
    float m_lean = 0.0f;
    long m_pump = 0;
    std::vector<KeyFinger> m_out;
};

} // namespace platform
