/*
 * Turns held keys and controller inputs into touches on an on-screen pad, or into accelerometer
 * readings. Input handlers record what is held and call Sync, which asks Wanted where each
 * control's finger belongs, compares that with m_fingers and queues the differences in m_out until
 * TakeFingers collects them. Keyboard and controller states are kept apart, so a control stays
 * pressed until both let go. While tilting, the stick's finger stays up and its directions feed
 * AdvanceLean and Jolt instead. BeginPump must run once per event pump, as its count decides when
 * a short tap may lift.
 */
#include "DesktopTouch.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// A diagonal puts the finger as far out as a straight direction.
const float DIAGONAL = 0.70710678f;

// The controller's stick: axis 0 runs left to right, axis 1 top to bottom.
const int AXIS_X = 0;
const int AXIS_Y = 1;

} // namespace

bool PadPlaces::operator==(const PadPlaces& o) const
{
    if (stickX != o.stickX || stickY != o.stickY || stickReach != o.stickReach || floatingStick != o.floatingStick)
        return false;
    for (int i = 0; i < PAD_CONTROL_COUNT; ++i)
        if (buttonX[i] != o.buttonX[i] || buttonY[i] != o.buttonY[i])
            return false;
    return true;
}

DesktopTouch& DesktopTouch::Get()
{
    static DesktopTouch s_touch;
    return s_touch;
}

const std::vector<KeyBinding>& DesktopTouch::Bindings()
{
    static const std::vector<KeyBinding> s_bindings = {
        {SDLK_UP, "Up", true, STICK_UP},
        {SDLK_DOWN, "Down", true, STICK_DOWN},
        {SDLK_LEFT, "Left", true, STICK_LEFT},
        {SDLK_RIGHT, "Right", true, STICK_RIGHT},
        {SDLK_SPACE, "Space", false, PAD_CONTROL_JUMP},
        {SDLK_x, "X", false, PAD_CONTROL_WHIP},
        {SDLK_z, "Z", false, PAD_CONTROL_SHOOT},
        {SDLK_ESCAPE, "Escape", false, PAD_CONTROL_PAUSE},
    };
    return s_bindings;
}

const std::vector<PadControl>& DesktopTouch::JoystickButtons()
{
    static const std::vector<PadControl> s_buttons = {PAD_CONTROL_JUMP, PAD_CONTROL_WHIP, PAD_CONTROL_SHOOT};
    return s_buttons;
}

void DesktopTouch::SetPlaces(const PadPlaces* places)
{
    if (!places) {
        if (!m_hasPlaces)
            return;
        m_hasPlaces = false;
        // m_hasPlaces is cleared first, so Sync finds no control wanted and lifts every finger
        // that is down at once, off the screen.
        Sync(true);
        return;
    }
    TakePlaces(*places, false);
}

void DesktopTouch::SetPlacesForATap(const PadPlaces* places)
{
    if (!places) {
        SetPlaces(nullptr);
        return;
    }
    TakePlaces(*places, true);
}

void DesktopTouch::TakePlaces(const PadPlaces& places, bool holdBackHeld)
{
    // Giving the same places again changes nothing, so repeated calls neither queue touches nor
    // hold back keys pressed since.
    if (m_hasPlaces && places == m_places)
        return;
    // Only places coming where there were none find keys held apart from them.
    if (!m_hasPlaces) {
        for (int i = 0; i < STICK_DIRECTION_COUNT; ++i) {
            // Written in both cases: with holdBackHeld false the flags are cleared, so keys still
            // held press at the Sync below.
            m_keyDirectionBack[i] = holdBackHeld && m_keyDirection[i];
            m_joyDirectionBack[i] = holdBackHeld && m_joyDirection[i];
        }
        for (int i = 0; i < PAD_CONTROL_COUNT; ++i) {
            m_keyButtonBack[i] = holdBackHeld && m_keyButton[i];
            m_joyButtonBack[i] = holdBackHeld && m_joyButton[i];
        }
    }
    m_places = places;
    m_hasPlaces = true;
    Sync(false);
}

// A flag survives only while its key is still down. This has to run before fingers are matched, so
// that a release drops the flag and the next press counts.
void DesktopTouch::ForgetHeldBack()
{
    for (int i = 0; i < STICK_DIRECTION_COUNT; ++i) {
        m_keyDirectionBack[i] = m_keyDirectionBack[i] && m_keyDirection[i];
        m_joyDirectionBack[i] = m_joyDirectionBack[i] && m_joyDirection[i];
    }
    for (int i = 0; i < PAD_CONTROL_COUNT; ++i) {
        m_keyButtonBack[i] = m_keyButtonBack[i] && m_keyButton[i];
        m_joyButtonBack[i] = m_joyButtonBack[i] && m_joyButton[i];
    }
}

void DesktopTouch::SetTilting(bool tilting)
{
    if (tilting == m_tilting)
        return;
    m_tilting = tilting;
    m_lean = 0.0f;
    Sync(false);
}

void DesktopTouch::SetKeysToPlay(bool toPlay)
{
    if (toPlay == m_keysToPlay)
        return;
    m_keysToPlay = toPlay;
    if (!toPlay) {
        for (bool& held : m_keyDirection)
            held = false;
        for (bool& held : m_keyButton)
            held = false;
    }
    Sync(true);
}

bool DesktopTouch::OnKey(int sdlKey, bool down)
{
    if (!m_keysToPlay)
        return false;
    for (const KeyBinding& binding : Bindings()) {
        if (binding.sdlKey != sdlKey)
            continue;
        bool& held = binding.isDirection ? m_keyDirection[binding.what] : m_keyButton[binding.what];
        // A key already held is no new press, so repeated down events give no further jolts.
        const bool pressed = down && !held;
        held = down;
        // isDirection has to be tested too: the numbers of the two enums overlap, and
        // PAD_CONTROL_JUMP equals STICK_DOWN, so without it Space would jolt.
        if (pressed && m_tilting && (binding.what == STICK_UP || binding.what == STICK_DOWN) && binding.isDirection)
            Jolt();
        Sync(false);
        // Without a pad on screen the key is still remembered, and goes on.
        return m_hasPlaces;
    }
    return false;
}

void DesktopTouch::OnJoystickAxis(int axis, int value)
{
    if (axis != AXIS_X && axis != AXIS_Y)
        return;
    const int less = axis == AXIS_X ? STICK_LEFT : STICK_UP;
    const int more = axis == AXIS_X ? STICK_RIGHT : STICK_DOWN;
    // Taken before the flags change, since the axis can report many values during one push; only
    // leaving the middle gives a jolt.
    const bool wasVertical = m_joyDirection[STICK_UP] || m_joyDirection[STICK_DOWN];
    // Both directions are set from one value, so they are never held together: 16384 holds right
    // or down, 16383 neither, and a return to the middle releases.
    m_joyDirection[less] = value <= -AXIS_THRESHOLD;
    m_joyDirection[more] = value >= AXIS_THRESHOLD;
    if (m_tilting && axis == AXIS_Y && !wasVertical && (m_joyDirection[STICK_UP] || m_joyDirection[STICK_DOWN]))
        Jolt();
    Sync(false);
}

void DesktopTouch::OnJoystickButton(int button, bool down)
{
    const std::vector<PadControl>& buttons = JoystickButtons();
    if (button < 0 || button >= static_cast<int>(buttons.size()))
        return;
    // The number is an index into the list, so button 1 presses PAD_CONTROL_WHIP, and 3 or above
    // was turned away.
    m_joyButton[buttons[static_cast<size_t>(button)]] = down;
    Sync(false);
}

void DesktopTouch::ReleaseAll()
{
    for (int i = 0; i < STICK_DIRECTION_COUNT; ++i)
        m_keyDirection[i] = m_joyDirection[i] = false;
    for (int i = 0; i < PAD_CONTROL_COUNT; ++i)
        m_keyButton[i] = m_joyButton[i] = false;
    Sync(true);
}

void DesktopTouch::MatchKeyboard(const unsigned char* keyState, int keyCount)
{
    if (!keyState)
        return;
    bool changed = false;
    for (const KeyBinding& binding : Bindings()) {
        // A key the state does not cover cannot be told up.
        if (binding.sdlKey < 0 || binding.sdlKey >= keyCount || keyState[binding.sdlKey])
            continue;
        bool& held = binding.isDirection ? m_keyDirection[binding.what] : m_keyButton[binding.what];
        // Collected over the keys so that one Sync handles them together; a key the state shows as
        // down is left as it was.
        changed = changed || held;
        held = false;
    }
    if (changed)
        Sync(true);
}

void DesktopTouch::BeginPump()
{
    // Counts before syncing, so a lift that waited for this pump goes out now.
    ++m_pump;
    Sync(false);
}

void DesktopTouch::TakeFingers(std::vector<KeyFinger>& out)
{
    out.insert(out.end(), m_out.begin(), m_out.end());
    m_out.clear();
}

void DesktopTouch::AdvanceLean(unsigned frameMs)
{
    if (!m_tilting || !m_hasPlaces || !m_keysToPlay)
        return;
    // The phone held in landscape leans about its y axis; a lean to the left
    // reads positive, and the game's steering turns the rocket left for it.
    const float towards = (DirectionHeld(STICK_LEFT) ? 1.0f : 0.0f) - (DirectionHeld(STICK_RIGHT) ? 1.0f : 0.0f);
    // Left held for a 16 ms frame adds 0.25 * 16 / 1000 = 0.004, so from level the limit of 1
    // takes four seconds; left and right together add nothing.
    m_lean += towards * LEAN_PER_SECOND * static_cast<float>(frameMs) / 1000.0f;
    m_lean = std::max(-1.0f, std::min(1.0f, m_lean));
}

void DesktopTouch::GetTilt(float& x, float& y, float& z) const
{
    x = 0.0f;
    y = m_tilting ? m_lean : 0.0f;
    z = m_joltZ;
}

void DesktopTouch::Reset()
{
    *this = DesktopTouch();
}

bool DesktopTouch::DirectionHeld(int direction) const
{
    // Each device's hold-back hides only that device, so a key held since before the picture does
    // not mute a fresh push of the controller's stick.
    return (m_keyDirection[direction] && !m_keyDirectionBack[direction]) ||
           (m_joyDirection[direction] && !m_joyDirectionBack[direction]);
}

bool DesktopTouch::ButtonHeld(int control) const
{
    return (m_keyButton[control] && !m_keyButtonBack[control]) || (m_joyButton[control] && !m_joyButtonBack[control]);
}

bool DesktopTouch::Wanted(int control, float& x, float& y) const
{
    if (!m_hasPlaces || !m_keysToPlay)
        return false;
    if (control != PAD_CONTROL_STICK) {
        x = m_places.buttonX[control];
        y = m_places.buttonY[control];
        return ButtonHeld(control);
    }
    if (m_tilting)
        return false;
    // Opposite directions held together cancel out.
    float dx = (DirectionHeld(STICK_RIGHT) ? 1.0f : 0.0f) - (DirectionHeld(STICK_LEFT) ? 1.0f : 0.0f);
    float dy = (DirectionHeld(STICK_DOWN) ? 1.0f : 0.0f) - (DirectionHeld(STICK_UP) ? 1.0f : 0.0f);
    if (dx == 0.0f && dy == 0.0f)
        return false;
    // Right and down with a reach of 40 put the finger about 28.3 out on each axis, still 40 from
    // the centre.
    if (dx != 0.0f && dy != 0.0f) {
        dx *= DIAGONAL;
        dy *= DIAGONAL;
    }
    x = m_places.stickX + dx * m_places.stickReach;
    y = m_places.stickY + dy * m_places.stickReach;
    return true;
}

void DesktopTouch::Sync(bool liftOffScreen)
{
    ForgetHeldBack();
    for (int control = 0; control < PAD_CONTROL_COUNT; ++control) {
        Finger& finger = m_fingers[control];
        float x = 0.0f;
        float y = 0.0f;
        const bool wanted = Wanted(control, x, y);
        const int id = FIRST_FINGER + control;
        if (wanted && !finger.down) {
            finger.down = true;
            // Kept for the shortest-touch rule below: pressed in pump 5 and let go at once, the
            // finger waits while 5 - 5 and 6 - 5 are below 2 and lifts at pump 7.
            finger.pressedPump = m_pump;
            if (control == PAD_CONTROL_STICK && m_places.floatingStick) {
                // The thumb lands on the stick and slides out.
                m_out.push_back({id, KeyFinger::DOWN, m_places.stickX, m_places.stickY});
                m_out.push_back({id, KeyFinger::MOVE, x, y});
            } else {
                m_out.push_back({id, KeyFinger::DOWN, x, y});
            }
            finger.x = x;
            finger.y = y;
        } else if (wanted && (x != finger.x || y != finger.y)) {
            // Also reached when the places change under a held key, so the finger follows the pad.
            m_out.push_back({id, KeyFinger::MOVE, x, y});
            finger.x = x;
            finger.y = y;
        } else if (!wanted && finger.down) {
            const bool offScreen = liftOffScreen || !m_hasPlaces || !m_keysToPlay;
            // A short tap still lasts into a frame; a pad going away lifts at once.
            if (!offScreen && m_pump - finger.pressedPump < MIN_PUMPS_DOWN)
                continue;
            Lift(control, offScreen);
        }
    }
}

void DesktopTouch::Lift(int control, bool offScreen)
{
    Finger& finger = m_fingers[control];
    finger.down = false;
    // The last place sent is used, because Wanted gives no place for a stick that is let go.
    const float x = offScreen ? OFF_SCREEN : finger.x;
    const float y = offScreen ? OFF_SCREEN : finger.y;
    m_out.push_back({FIRST_FINGER + control, KeyFinger::UP, x, y});
}

void DesktopTouch::Jolt()
{
    // Each jolt moves the reading across the game's threshold once; it stays
    // there, so letting go gives no second jolt.
    m_joltZ = m_joltZ == 0.0f ? JOLT_STEP : 0.0f;
}

} // namespace platform
