#pragma once

#include "core/position2d.h"
#include "core/rect.h"
#include "core/vector2d.h"

class CActor;
class ICameraLevel;

// What one frame gives the camera: the frame interval and the game keys.
struct CameraInput
{
    unsigned intervalMs = 0;
    // Game-key bits held and pressed this frame.
    int keysDown = 0;
    int keysPressed = 0;
};

// The level camera: which part of the level is seen. The level holds one by
// value and updates it once per frame after the physics. The position is the
// world point shown at the centre of the picture (pixels, y down).
class Camera
{
public:
    enum MODE {
        MODE_FIXED = 0,
        MODE_FREE = 1,
        MODE_FOLLOW_PLAYERS = 2,
        MODE_FOLLOW_ACTOR = 3,
        MODE_BUNGEE = 4,
    };
    // Lock edges; 0 clears them.
    enum FIXED_MODE {
        FIXED_NONE = 0,
        FIXED_RIGHT = 1,
        FIXED_LEFT = 2,
        FIXED_TOP = 4,
        FIXED_BOTTOM = 8,
    };
    enum SHAKE_MODE {
        SHAKE_NONE = 0,
        SHAKE_SHORT = 1,
        SHAKE_LONG = 2,
    };
    // The game key that switches between free and follow mode.
    static constexpr int KEY_TOGGLE_FREE = 0x4000;

    Camera();

    // Reads the "CameraCfg" tuning. Without a Lua state the values stay as
    // they are (0 at first), which leaves the camera still.
    static void RefreshLua();

    // One frame with the running level and the root's timer and keyboard.
    void Update();
    // One frame; a null level moves nothing, but locks, shake and the mode
    // key still act.
    void Update(const ICameraLevel* level, const CameraInput& input);

    void SetCameraMode(MODE mode) { m_mode = mode; }
    MODE GetCameraMode() const { return m_mode; }
    // A shake of the running kind goes on; values outside the three are ignored.
    void ShakeMe(SHAKE_MODE mode);
    // Adds the edges of the bits, taken from r; 0 clears every lock.
    void SetCameraLockMode(FIXED_MODE bits, const vuz::core::rect<float>& r);
    // The same, but the bits replace the locked ones.
    void SetCameraLockMode(int bits, const vuz::core::rect<float>& r);

    void ResetTargetOffsetX();
    void ResetTargetOffsetY();
    void ResetSightOffsetX();

    int GetCameraPosX() const;
    int GetCameraPosY() const;
    // The visible world size in whole pixels: the camera's view divided by
    // the 2D world scale, which zooming changes.
    int GetCameraWidth() const;
    int GetCameraHeight() const;
    vuz::core::rect<float> GetCameraRect() const;
    // Strictly inside the camera rectangle.
    bool IsInCamera(float x, float y) const;
    bool IsInCamera(const vuz::core::vector2df& p) const;
    // The actor's shown frame, at its position, overlaps the view.
    bool IsInCamera(CActor* actor) const;
    // Screen and world points of the unzoomed view.
    vuz::core::vector2df GetScreenPosition(const vuz::core::vector2df& p) const;
    vuz::core::vector2df GetWorldPosition(const vuz::core::vector2df& p) const;
    vuz::core::vector2df GetWorldPosition(const vuz::core::position2d<int>& p) const;
    // The same for a pointer or GUI point, which is in logic screen pixels
    // (the level is drawn CAMERA_WIDTH x CAMERA_HEIGHT onto that screen).
    vuz::core::vector2df GetWorldPositionOfPointer(const vuz::core::position2d<int>& pointer) const;
    vuz::core::vector2df GetPointerPosition(const vuz::core::vector2df& world) const;
    // Keeps the view inside the level's area; a level narrower (or lower)
    // than the view is centred.
    void AdjustCameraToLevelArea(const ICameraLevel& level);

    // The follow state that every camera shares: the ramp of the horizontal
    // speed (0..1) and the last facing of a single followed hero.
    static float GetFollowRamp();
    static void ResetFollowState();

    // Tuning from "CameraCfg": ms, px, px/s and 1/s.
    static float SHAKE_INTERVAL;
    static int CAMERA_TARGET_OFFSET_Y;
    static float CAMERA_MIN_TOP_OFFSET_Y;
    static float CAMERA_SPEED_MAX_X;
    static float CAMERA_SPEED_MAX_Y;
    static float CAMERA_SPEED_MIN_X;
    static float CAMERA_SPEED_MIN_Y;
    static float CAMERA_SPEED_COEFFICIENT_X;
    static float CAMERA_SPEED_COEFFICIENT_Y;
    static float CAMERA_SPEED_FOLLOW_ACTOR_X;
    static float CAMERA_SPEED_FOLLOW_ACTOR_Y;
    // Downward offsets of the shake steps.
    static const float SHAKE_OFFSET[8];

    float m_x;
    float m_y;
    // Not used by the camera.
    bool m_bActive;
    MODE m_mode;
    // Locked edges of this frame only.
    int m_lockFlags;
    SHAKE_MODE m_shakeMode;
    // False after a single-target follow; with several players the last zoom result.
    bool m_bZoomState;
    float m_lockLeft;
    float m_lockTop;
    float m_lockRight;
    float m_lockBottom;
    int m_shakeStep;
    unsigned m_shakeTimer;
    float m_targetOffsetX;
    float m_targetOffsetY;
    // Horizontal look-ahead in the facing direction.
    float m_sightOffsetX;
    // What mode 3 follows; the code that selects the mode sets it.
    CActor* m_followActor;

private:
    void FollowPlayers(const ICameraLevel& level, float seconds);
    void MoveToward(float tx, float ty, float seconds);
    void FollowActor(const ICameraLevel& level, float seconds);
    void FollowBungee(const ICameraLevel& level);
    void MoveFree(int keysDown);
    void ApplyLocks();
    void UpdateShake(unsigned intervalMs);
};
