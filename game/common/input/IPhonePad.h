#pragma once

#include "core/vector2d.h"

#include "DesktopTouch.h"

class AnimObject2D;

// Which pad buttons count and which are drawn, named after who selects them;
// any other value acts as 0.
enum BUTTON_MODE : int {
    BUTTON_MODE_DEFAULT = 0,       // everything
    BUTTON_MODE_FLYING = 1,        // no stick; only pause drawn; tilt on
    BUTTON_MODE_SPACE_OBJECT = 2,  // as 1
    BUTTON_MODE_INACTIVE = 3,      // the pad neither reads nor draws
    BUTTON_MODE_BIG_RAT = 4,       // no shoot or whip; jump and pause drawn
    BUTTON_MODE_SUBMARINE = 5,     // no shoot or whip; stick, jump, pause drawn
    BUTTON_MODE_LEVEL_TYPE_3 = 6,  // as 5, another jump button
    BUTTON_MODE_BARE = 7,          // everything counts; stick, jump, pause drawn
};

// The pad's per-frame flags: the eight stick directions, the stick touched,
// then the four buttons.
enum PadFlag {
    PAD_UP,
    PAD_DOWN,
    PAD_LEFT,
    PAD_RIGHT,
    PAD_UP_LEFT,
    PAD_DOWN_LEFT,
    PAD_UP_RIGHT,
    PAD_DOWN_RIGHT,
    PAD_STICK_TOUCHED,
    PAD_SHOOT,
    PAD_JUMP,
    PAD_WHIP,
    PAD_PAUSE,
    PAD_FLAG_COUNT
};

// One frame of the pad sprite to paint, and where.
struct PadFramePaint
{
    int frame;
    float x;
    float y;
};

// The on-screen pad: a stick, three action buttons and a pause button over
// the level. Once a frame it reads the fingers from "TOUCHPAD_0" and turns
// the changes since the last frame into raw key edges on "KEYBOARD_0"; the
// game sees them in the next frame's snapshot.
// Nothing derives from it: the destructor is deliberately not virtual.
class IPhonePad final
{
public:
    // Most paints in one Draw(): stick, knob, pause and three buttons.
    static constexpr int MAX_FRAME_PAINTS = 6;
    // The pad's sprite, painted in touch pixels from design (96, 0).
    static constexpr const char* SPRITE_FILE = "data/2d/stick_buttons.bsprite";

    IPhonePad();
    ~IPhonePad();

    virtual void Update();
    virtual void Draw();
    virtual void Init();
    virtual void Release();
    // Whether the pad still draws the sprite registered under its file:
    // once every sprite and texture was released, and perhaps loaded anew by
    // a level, its own is stale.
    bool HasCurrentSprite() const;

    // Forgets every flag, the keyboard's edges and every finger.
    void ClearAllKeys();
    // Where a desktop's keys press this pad's controls in the chosen stick
    // scheme: the middle of each button's sector, the stick's directions
    // halfway between its dead zone and its rim.
    static platform::PadPlaces DesktopPlaces();
    // Lets the desktop's keys touch the pad's places; Update does so every
    // frame it reads them.
    void OfferPlacesToKeys();
    // The same while the pad is not read, for a picture over the level that
    // waits for a tap: keys held as it comes tap it only once let go and
    // pressed again.
    void OfferPlacesToKeysForATap();
    void SetButtonMode(BUTTON_MODE mode);

    static bool pointInCircleArea(vuz::core::vector2d<float> p, vuz::core::vector2d<float> c, float r);

    // Which controls the pad shows in a button mode: the stick, the action
    // buttons (all three or jump alone) and pause.
    static bool ShowsStick(int mode);
    static bool ShowsActionButtons(int mode);
    static bool ShowsPause(int mode);

    // The frames Draw() paints now, in painting order; returns their count.
    int GetFramePaints(PadFramePaint out[MAX_FRAME_PAINTS]) const;

    bool IsHeld(PadFlag flag) const { return m_curFlags[flag]; }
    bool WasHeld(PadFlag flag) const { return m_prevFlags[flag]; }
    bool IsInitialised() const { return m_initialised; }
    int GetButtonMode() const { return m_buttonMode; }
    int GetStickDisplacementX() const { return m_stickDisplacementX; }
    int GetStickDisplacementY() const { return m_stickDisplacementY; }

    IPhonePad(const IPhonePad&) = delete;
    IPhonePad& operator=(const IPhonePad&) = delete;

private:
    void ReadFinger(float x, float y);
    void ReadActionCluster(float dx, float dy);
    void ReadStick(float x, float y);
    void ApplyButtonMode();
    void SendKeyEdges();
    void PlayPauseEffect();
    void ResetFlags();
    void ResetDevices();
    // No pad on screen for the desktop's keys.
    static void WithdrawPlacesFromKeys();

    bool m_prevFlags[PAD_FLAG_COUNT];
    bool m_curFlags[PAD_FLAG_COUNT];
    bool m_initialised;
    int m_stickDisplacementX;
    int m_stickDisplacementY;
    AnimObject2D* m_pSprite;
    int m_buttonMode;
};
