/*
 * Turns the fingers on the touch screen into pad flags, the flags into raw key presses and
 * releases, and the same flags into sprite frames. Update does the input work once a frame in a
 * fixed order: keep the last flags, read the fingers, apply the button mode, combine the
 * directions, send the changes. Draw only reads what Update left. The button mode governs both
 * sides, and the pad's places are also offered to the desktop touch layer so that keys can press
 * them.
 */
#include "common/input/IPhonePad.h"

#include "common/base/SafeDelete.h"
#include "common/draw2d/ASpriteManager.h"
#include "common/draw2d/AnimObject2D.h"
#include "common/input/Keyboard.h"
#include "common/input/PadLayout.h"
#include "common/input/TouchPad.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "common/sound/CSoundManager.h"

#include <algorithm>
#include <cmath>

namespace {

using vector2df = vuz::core::vector2d<float>;

const char* const PAUSE_EFFECT = "SFX/BROWSE";

// Touch areas, in pixels of the 480 x 320 landscape touch space.
const vector2df ACTION_CENTRE(PadLayout::ACTION_CENTRE_X, PadLayout::ACTION_CENTRE_Y);
const float ACTION_RADIUS = PadLayout::ACTION_RADIUS;
const vector2df PAUSE_CENTRE(PadLayout::PAUSE_CENTRE_X, PadLayout::PAUSE_CENTRE_Y);
const float PAUSE_RADIUS = PadLayout::PAUSE_RADIUS;
const vector2df STICK_CENTRE(PadLayout::STICK_CENTRE_X, PadLayout::STICK_CENTRE_Y);
const float STICK_RADIUS = PadLayout::STICK_RADIUS;
const float STICK_DEAD_ZONE = PadLayout::STICK_DEAD_ZONE;

// Sector borders: the action buttons split the cluster every 120 degrees,
// the stick reads eight 45-degree directions.
const double TAN_30 = 0.57735;
// Half of a 45-degree direction lies on either side of its axis, hence the tangent of 22.5 degrees
// as the border.
const double TAN_22_5 = 0.4142;

// Size of the finger array in Update, and the limit passed along with it.
const int MAX_FINGERS = 5;

// Raw key codes of the keyboard.
const unsigned char RAW_UP = 0;
const unsigned char RAW_DOWN = 1;
const unsigned char RAW_LEFT = 2;
const unsigned char RAW_RIGHT = 3;
const unsigned char RAW_SHOOT = 9;
const unsigned char RAW_JUMP = 10;
const unsigned char RAW_WHIP = 11;
const unsigned char RAW_PAUSE = 12;

// Every frame of the pad sprite is painted here; the frames carry their own offsets.
const float SPRITE_X = 96.0f;
const float SPRITE_Y = 0.0f;

// Sprite frames.
const int FRAME_FIXED_STICK = 6;
// The eight direction frames run on from here in the order of STICK_FRAME_ORDER, so the fixed
// stick uses 7 to 14 and the floating one 35 to 42.
const int FRAME_FIXED_STICK_FIRST_DIRECTION = 7;
const int FRAME_FLOATING_STICK = 32;
const int FRAME_FLOATING_STICK_FIRST_DIRECTION = 35;
const int FRAME_KNOB_IDLE = 33;
const int FRAME_KNOB_TOUCHED = 34;
const int FRAME_PAUSE_HELD = 21;
const int FRAME_PAUSE_RELEASED = 22;

// Directions in the order of the stick frames, clockwise from up.
const PadFlag STICK_FRAME_ORDER[8] = {PAD_UP, PAD_UP_RIGHT, PAD_RIGHT, PAD_DOWN_RIGHT,
                                      PAD_DOWN, PAD_DOWN_LEFT, PAD_LEFT, PAD_UP_LEFT};

// Looked up afresh at each use and possibly null, so callers test it first.
Keyboard* PadKeyboard()
{
    return Root::GetSingleton()->GetKeyBoard();
}

TouchPad* PadTouchPad()
{
    return Root::GetSingleton()->GetTouchPad();
}

// The diagonals also hold the two straight directions they lie between.
void CombineDirections(bool flags[PAD_FLAG_COUNT])
{
    // The diagonal flags stay set beside the straight ones. A second pass over the same flags
    // changes nothing.
    flags[PAD_UP] = flags[PAD_UP] || flags[PAD_UP_LEFT] || flags[PAD_UP_RIGHT];
    flags[PAD_DOWN] = flags[PAD_DOWN] || flags[PAD_DOWN_LEFT] || flags[PAD_DOWN_RIGHT];
    flags[PAD_LEFT] = flags[PAD_LEFT] || flags[PAD_UP_LEFT] || flags[PAD_DOWN_LEFT];
    flags[PAD_RIGHT] = flags[PAD_RIGHT] || flags[PAD_UP_RIGHT] || flags[PAD_DOWN_RIGHT];
}

} // namespace

// m_initialised must be false before Init is called, or Init would return at once and leave the
// pad without a sprite.
IPhonePad::IPhonePad() : m_initialised(false), m_stickDisplacementX(0), m_stickDisplacementY(0), m_pSprite(nullptr), m_buttonMode(BUTTON_MODE_DEFAULT)
{
    ResetFlags();
    Init();
}

IPhonePad::~IPhonePad()
{
    Release();
}

void IPhonePad::Init()
{
    if (m_initialised)
        return;
    m_initialised = true;
    m_pSprite = new AnimObject2D();
    m_pSprite->Load(SPRITE_FILE, true);
    ResetFlags();
    m_buttonMode = BUTTON_MODE_DEFAULT;
    ResetDevices();
    EnableAccelerometer(false);
    m_stickDisplacementX = 0;
    m_stickDisplacementY = 0;
}

// The guard makes a second call harmless, as when the destructor follows an explicit Release.
// Clearing m_initialised lets Init build the pad again.
void IPhonePad::Release()
{
    if (!m_initialised)
        return;
    m_initialised = false;
    SAFE_DELETE(m_pSprite);
    ResetDevices();
    WithdrawPlacesFromKeys();
    EnableAccelerometer(false);
}

// Compares the sprite the pad holds with the one the manager now has under the same file name.
// False after Release, or when the manager's sprite is a different object.
bool IPhonePad::HasCurrentSprite() const
{
    return m_pSprite && m_pSprite->GetASpritePtr() &&
           m_pSprite->GetASpritePtr() == ASpriteManager::GetSingleton()->GetASprite(SPRITE_FILE);
}

// Flags and keyboard are cleared together because SendKeyEdges sends changes only: a flag left set
// under a resting finger would hide that the keyboard no longer holds its key.
void IPhonePad::ClearAllKeys()
{
    ResetFlags();
    ResetDevices();
    WithdrawPlacesFromKeys();
}

// Describes the pad as points a simulated finger can press. The stick's reach starts as the
// midpoint between dead zone and outer radius, the ring in which ReadStick accepts a finger, and
// is capped by the floating range. Each action button is given as the middle of its sector, while
// pause has a circle of its own and uses the centre.
platform::PadPlaces IPhonePad::DesktopPlaces()
{
    platform::PadPlaces places;
    places.stickX = STICK_CENTRE.X;
    places.stickY = STICK_CENTRE.Y;
    // The floating stick follows its finger only so far.
    places.stickReach = std::min((STICK_DEAD_ZONE + STICK_RADIUS) / 2.0f, TouchPad::STICK_FLOAT_RANGE);
    places.floatingStick = touchpad_mode != 0;
    const auto button = [&places](platform::PadControl control, float degrees) {
        const PadLayout::Place place = PadLayout::ActionButtonPlace(degrees);
        places.buttonX[control] = place.x;
        places.buttonY[control] = place.y;
    };
    button(platform::PAD_CONTROL_JUMP, PadLayout::JUMP_SECTOR_MIDDLE_DEGREES);
    button(platform::PAD_CONTROL_SHOOT, PadLayout::SHOOT_SECTOR_MIDDLE_DEGREES);
    button(platform::PAD_CONTROL_WHIP, PadLayout::WHIP_SECTOR_MIDDLE_DEGREES);
    places.buttonX[platform::PAD_CONTROL_PAUSE] = PAUSE_CENTRE.X;
    places.buttonY[platform::PAD_CONTROL_PAUSE] = PAUSE_CENTRE.Y;
    return places;
}

void IPhonePad::OfferPlacesToKeys()
{
    const platform::PadPlaces places = DesktopPlaces();
    platform::DesktopTouch::Get().SetPlaces(&places);
}

void IPhonePad::OfferPlacesToKeysForATap()
{
    const platform::PadPlaces places = DesktopPlaces();
    platform::DesktopTouch::Get().SetPlacesForATap(&places);
}

void IPhonePad::WithdrawPlacesFromKeys()
{
    platform::DesktopTouch::Get().SetPlaces(nullptr);
}

// The accelerometer runs in just the two modes where ApplyButtonMode discards the stick's
// directions and ShowsStick hides it.
void IPhonePad::SetButtonMode(BUTTON_MODE mode)
{
    m_buttonMode = mode;
    EnableAccelerometer(mode == BUTTON_MODE_FLYING || mode == BUTTON_MODE_SPACE_OBJECT);
}

// Compares squares, which needs no square root. The rim itself is outside: a distance of (6, 8)
// with r = 10 gives 100 < 100, false.
bool IPhonePad::pointInCircleArea(vector2df p, vector2df c, float r)
{
    const vector2df d = p - c;
    return d.X * d.X + d.Y * d.Y < r * r;
}

void IPhonePad::Update()
{
    // The inactive pad keeps its flags, and the keys stay as they are; it
    // has nothing on screen for a desktop's keys to press.
    if (m_buttonMode == BUTTON_MODE_INACTIVE) {
        WithdrawPlacesFromKeys();
        return;
    }
    OfferPlacesToKeys();

    for (int i = 0; i < PAD_FLAG_COUNT; ++i) {
        // The old state must be saved before clearing, since SendKeyEdges compares the two.
        // Starting from false means a lifted finger needs no event of its own: its flag is simply
        // not set again.
        m_prevFlags[i] = m_curFlags[i];
        m_curFlags[i] = false;
    }

    // Fingers add to the same flags, so stick and buttons work at once. Without a touch pad all
    // flags stay false, and keys held until now are released below.
    if (TouchPad* touchPad = PadTouchPad()) {
        vector2df fingers[MAX_FINGERS];
        const int count = touchPad->getAllTouchedPosition(fingers, MAX_FINGERS);
        for (int i = 0; i < count; ++i)
            ReadFinger(fingers[i].X, fingers[i].Y);
    }

    // The mode filter and the combining must both come before the sending. A finger in the upper
    // right of the stick sets only PAD_UP_RIGHT, which has no key of its own; combining turns it
    // into up and right.
    ApplyButtonMode();
    CombineDirections(m_prevFlags);
    CombineDirections(m_curFlags);
    SendKeyEdges();
}

void IPhonePad::ReadFinger(float x, float y)
{
    const vector2df p(x, y);
    // The areas are tried in turn and a finger counts for the first that holds it, so one finger
    // never works two of them.
    if (pointInCircleArea(p, ACTION_CENTRE, ACTION_RADIUS)) {
        ReadActionCluster(x - ACTION_CENTRE.X, y - ACTION_CENTRE.Y);
    } else if (pointInCircleArea(p, PAUSE_CENTRE, PAUSE_RADIUS)) {
        m_curFlags[PAD_PAUSE] = true;
        // The last frame's flag limits the sound to the moment of pressing; holding the button
        // does not repeat it.
        if (!m_prevFlags[PAD_PAUSE])
            PlayPauseEffect();
    } else if (pointInCircleArea(p, STICK_CENTRE, STICK_RADIUS)) {
        ReadStick(x, y);
    }
}

// Takes the offset from the cluster's centre, with y growing downwards. Jump reaches from the
// right through the bottom, whip from the right through the top, and shoot takes what is left on
// the left side. At dy = 10 the border lies at dx = -5.77: dx = -5 is jump, dx = -6 falls through
// to shoot.
void IPhonePad::ReadActionCluster(float dx, float dy)
{
    // The point exactly right of the centre lies on no sector.
    if (dy > 0 && -TAN_30 * dy < dx)
        m_curFlags[PAD_JUMP] = true;
    else if (dy < 0 && TAN_30 * dy < dx)
        m_curFlags[PAD_WHIP] = true;
    else if (dx < 0)
        m_curFlags[PAD_SHOOT] = true;
}

void IPhonePad::ReadStick(float x, float y)
{
    // Inside the dead zone no flag is set, not even PAD_STICK_TOUCHED, so the floating knob is
    // drawn idle.
    if (pointInCircleArea(vector2df(x, y), STICK_CENTRE, STICK_DEAD_ZONE))
        return;
    m_curFlags[PAD_STICK_TOUCHED] = true;
    const float dx = x - STICK_CENTRE.X;
    const float dy = y - STICK_CENTRE.Y;
    // The casts cut towards zero, so -12.7 becomes -12. The values outlast the touch, but the knob
    // uses them only while PAD_STICK_TOUCHED is set.
    m_stickDisplacementX = static_cast<int>(dx);
    m_stickDisplacementY = static_cast<int>(dy);

    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    // An offset of (40, 10) is right, as 10 < 40 * 0.4142 = 16.57. For (30, 30) both tests fail,
    // as 30 is not below 12.43, and the signs choose down-right. A zero dx or dy always ends in a
    // straight direction, so the diagonal tests see nonzero values only.
    if (ay < ax * TAN_22_5)
        m_curFlags[dx > 0 ? PAD_RIGHT : PAD_LEFT] = true;
    else if (ax < ay * TAN_22_5)
        m_curFlags[dy > 0 ? PAD_DOWN : PAD_UP] = true;
    else if (dx > 0 && dy > 0)
        m_curFlags[PAD_DOWN_RIGHT] = true;
    else if (dx < 0 && dy < 0)
        m_curFlags[PAD_UP_LEFT] = true;
    else if (dx < 0 && dy > 0)
        m_curFlags[PAD_DOWN_LEFT] = true;
    else
        m_curFlags[PAD_UP_RIGHT] = true;
}

void IPhonePad::PlayPauseEffect()
{
    CSoundManager::GetSingleton()->PlaySound(PAUSE_EFFECT, 0, true);
}

// Drops flags the current mode does not accept. If the mode changes while such a button is held,
// its last flag is still true, so SendKeyEdges releases the key instead of leaving it stuck.
void IPhonePad::ApplyButtonMode()
{
    switch (m_buttonMode) {
    case BUTTON_MODE_BIG_RAT:
    case BUTTON_MODE_SUBMARINE:
    case BUTTON_MODE_LEVEL_TYPE_3:
        m_curFlags[PAD_SHOOT] = false;
        m_curFlags[PAD_WHIP] = false;
        break;
    case BUTTON_MODE_FLYING:
    case BUTTON_MODE_SPACE_OBJECT:
        for (int i = PAD_UP; i <= PAD_DOWN_RIGHT; ++i)
            m_curFlags[i] = false;
        break;
    default:
        break;
    }
}

void IPhonePad::SendKeyEdges()
{
    Keyboard* keyboard = PadKeyboard();
    if (!keyboard)
        return;

    // The diagonal raw codes are never sent: a diagonal is two straight keys.
    static const struct
    {
        PadFlag flag;
        unsigned char raw;
    } KEYS[] = {{PAD_UP, RAW_UP},       {PAD_DOWN, RAW_DOWN},   {PAD_LEFT, RAW_LEFT}, {PAD_RIGHT, RAW_RIGHT},
                {PAD_SHOOT, RAW_SHOOT}, {PAD_JUMP, RAW_JUMP},   {PAD_WHIP, RAW_WHIP}, {PAD_PAUSE, RAW_PAUSE}};
    for (const auto& key : KEYS) {
        const bool held = m_curFlags[key.flag];
        // Held or free in both frames means no change, so a key gets one press and one release
        // however long the finger stays.
        if (held == m_prevFlags[key.flag])
            continue;
        if (held)
            keyboard->PressKey(key.raw);
        else
            keyboard->ReleaseKey(key.raw);
    }
}

void IPhonePad::Draw()
{
    // A released pad has no sprite to paint with.
    if (!m_pSprite)
        return;
    PadFramePaint paints[MAX_FRAME_PAINTS];
    const int count = GetFramePaints(paints);
    for (int i = 0; i < count; ++i)
        m_pSprite->PaintFrame(paints[i].frame, paints[i].x, paints[i].y, 0);
}

bool IPhonePad::ShowsStick(int mode)
{
    return mode != BUTTON_MODE_INACTIVE && mode != BUTTON_MODE_FLYING && mode != BUTTON_MODE_SPACE_OBJECT &&
           mode != BUTTON_MODE_BIG_RAT;
}

bool IPhonePad::ShowsActionButtons(int mode)
{
    return mode != BUTTON_MODE_INACTIVE && mode != BUTTON_MODE_FLYING && mode != BUTTON_MODE_SPACE_OBJECT;
}

bool IPhonePad::ShowsPause(int mode) { return mode != BUTTON_MODE_INACTIVE; }

// Lists the frames to paint without painting them. Draw paints in list order, so the knob comes
// after the stick's base to lie on top of it.
int IPhonePad::GetFramePaints(PadFramePaint out[MAX_FRAME_PAINTS]) const
{
    // The fullest list has six entries: stick base, knob, pause and three action buttons.
    // MAX_FRAME_PAINTS must cover that.
    int count = 0;
    auto paint = [&](int frame, float x = SPRITE_X, float y = SPRITE_Y) { out[count++] = PadFramePaint{frame, x, y}; };
    auto button = [&](PadFlag flag, int pressedFrame, int releasedFrame) {
        paint(m_curFlags[flag] ? pressedFrame : releasedFrame);
    };

    const int mode = m_buttonMode;
    if (!ShowsPause(mode))
        return 0;

    if (ShowsStick(mode)) {
        const bool floating = touchpad_mode != 0;
        int frame = floating ? FRAME_FLOATING_STICK : FRAME_FIXED_STICK;
        for (int i = 0; i < 8; ++i) {
            if (m_curFlags[STICK_FRAME_ORDER[i]]) {
                // PAD_RIGHT stands at index 2, giving frame 7 + 2 = 9 for the fixed stick and 35 +
                // 2 = 37 for the floating one.
                frame = (floating ? FRAME_FLOATING_STICK_FIRST_DIRECTION : FRAME_FIXED_STICK_FIRST_DIRECTION) + i;
                break;
            }
        }
        paint(frame);
        if (floating) {
            // The knob's frame is shifted by the finger's offset from the stick centre: a
            // displacement of -12 paints it at x = 96 - 12 = 84.
            if (m_curFlags[PAD_STICK_TOUCHED])
                paint(FRAME_KNOB_TOUCHED, SPRITE_X + m_stickDisplacementX, SPRITE_Y + m_stickDisplacementY);
            else
                paint(FRAME_KNOB_IDLE);
        }
    }

    button(PAD_PAUSE, FRAME_PAUSE_HELD, FRAME_PAUSE_RELEASED);

    // In the flying and space object modes the list ends here, with pause as its only entry.
    if (!ShowsActionButtons(mode))
        return count;
    switch (mode) {
    case BUTTON_MODE_BIG_RAT:
        button(PAD_JUMP, 24, 23);
        break;
    case BUTTON_MODE_SUBMARINE:
        button(PAD_JUMP, 31, 30);
        break;
    case BUTTON_MODE_LEVEL_TYPE_3:
        button(PAD_JUMP, 26, 25);
        break;
    case BUTTON_MODE_BARE:
        button(PAD_JUMP, 5, 4);
        break;
    default:
        button(PAD_SHOOT, 3, 2);
        button(PAD_JUMP, 5, 4);
        button(PAD_WHIP, 1, 0);
        break;
    }
    return count;
}

// Clearing both sets leaves no difference between them, so the reset by itself sends no key edge.
void IPhonePad::ResetFlags()
{
    for (int i = 0; i < PAD_FLAG_COUNT; ++i) {
        m_prevFlags[i] = false;
        m_curFlags[i] = false;
    }
}

void IPhonePad::ResetDevices()
{
    if (TouchPad* touchPad = PadTouchPad())
        touchPad->reset();
    if (Keyboard* keyboard = PadKeyboard())
        keyboard->ClearAllKeys();
}
