/*
 * Moves the view over a level and converts between world, screen and pointer points. One Update()
 * gathers the frame's time and keys; the other works in a fixed order: the mode moves m_x and m_y,
 * the locks clamp them, the shake adds its offset, and last the toggle key may change the mode for
 * the next frame. Following players or an actor ends with a clamp to the level area, while bungee
 * sets the position directly. Tuning, follow ramp and last facing are static or file-wide, so they
 * outlive a single camera.
 */
#include "states/Camera.h"

#include "ai/framework/CActor.h"
#include "ai/framework/LuaTuning.h"
#include "common/draw2d/Graphics.h"
#include "common/input/Keyboard.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "common/runtime/UniqueTimer.h"
#include "core/vuzMath.h"
#include "states/Game.h"
#include "states/ICameraLevel.h"
#include "states/LevelCameraView.h"
#include "video/IVideoDriver.h"

#include <algorithm>

using vuz::core::rect;
using vuz::core::vector2df;

float Camera::SHAKE_INTERVAL = 0.0f;
int Camera::CAMERA_TARGET_OFFSET_Y = 0;
float Camera::CAMERA_MIN_TOP_OFFSET_Y = 0.0f;
float Camera::CAMERA_SPEED_MAX_X = 0.0f;
float Camera::CAMERA_SPEED_MAX_Y = 0.0f;
float Camera::CAMERA_SPEED_MIN_X = 0.0f;
float Camera::CAMERA_SPEED_MIN_Y = 0.0f;
float Camera::CAMERA_SPEED_COEFFICIENT_X = 0.0f;
float Camera::CAMERA_SPEED_COEFFICIENT_Y = 0.0f;
float Camera::CAMERA_SPEED_FOLLOW_ACTOR_X = 0.0f;
float Camera::CAMERA_SPEED_FOLLOW_ACTOR_Y = 0.0f;
// Indexed by m_shakeStep. UpdateShake raises the step before it reads the table, so a shake
// started at step 1 first adds entry 2, which is 40.
const float Camera::SHAKE_OFFSET[8] = {0.0f, 50.0f, 40.0f, 30.0f, 20.0f, 10.0f, 10.0f, 10.0f};

namespace {

const char* const CONFIG = "CameraCfg";
// px: the look-ahead in the facing direction.
const float SIGHT_OFFSET_X = 150.0f;
// px: a target closer than this on both axes is reached.
const float NEAR_TARGET = 5.0f;
// px/s: a hero slower than this keeps the facing of its sprite.
const float TURN_SPEED = 0.01f;
// Zoom out when the players spread over this share of the screen, back in
// below the second.
const float ZOOM_OUT_SHARE = 0.85f;
const float ZOOM_IN_SHARE = 0.75f;
// px: bungee zoom arguments and the reach of the view around the leader.
const float BUNGEE_ZOOM_WIDTH = 1220.0f;
const float BUNGEE_ZOOM_HEIGHT = 1200.0f;
const float BUNGEE_REACH_Y = 400.0f;
const int BUNGEE_ROPE_STATE = 9;
// Must stay the last index of SHAKE_OFFSET: UpdateShake reads the table at each step up to and
// including this one.
const int LAST_SHAKE_STEP = 7;
// px per frame of free movement.
const float FREE_STEP = 100.0f;

// Becomes true once a Lua state has supplied the values. Until then each new camera tries to load
// them again.
bool g_tuningLoaded = false;
// Shared by every camera: one exists at a time.
bool g_faceRight = true;
// Ramp from 0 to 1 that scales the horizontal speed in MoveToward. A turn of the single hero or
// reaching the target sets it to 0, so the next movement starts gently.
float g_k = 1.0f;

// 1 before the 2D renderer exists.
float WorldScale()
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    return graphics ? graphics->GetWorldScale() : 1.0f;
}

vector2df PositionOf(const CActor* actor)
{
    return vector2df(actor->m_pos.X, actor->m_pos.Y);
}

// From `from` toward `to` by `step`, never past it; no difference moves
// as a positive one.
float Approach(float from, float to, float step)
{
    // The step must not be negative, or the point would move away from the target. From 10 to 12
    // with a step of 5 gives min(15, 12) = 12.
    return to - from >= 0.0f ? std::min(from + step, to) : std::max(from - step, to);
}

bool IsNear(float dx, float dy)
{
    // The bounds are exclusive: a distance of exactly 5 px still counts as away from the target.
    return -NEAR_TARGET < dx && dx < NEAR_TARGET && -NEAR_TARGET < dy && dy < NEAR_TARGET;
}

// Bounding box of points. It has no empty state, so it must be started from a real point; starting
// from zeros would stretch it to the world origin.
struct Span
{
    float minX, maxX, minY, maxY;
    void Add(const vector2df& p)
    {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
};

} // namespace

Camera::Camera()
    : m_x(0.0f), m_y(0.0f), m_bActive(true), m_mode(MODE_FIXED), m_lockFlags(FIXED_NONE), m_shakeMode(SHAKE_NONE),
      m_bZoomState(true), m_lockLeft(0.0f), m_lockTop(0.0f), m_lockRight(0.0f), m_lockBottom(0.0f), m_shakeStep(0),
      m_shakeTimer(0), m_targetOffsetX(0.0f), m_targetOffsetY(0.0f), m_sightOffsetX(SIGHT_OFFSET_X),
      m_followActor(nullptr)
{
    // This has to come before the resets below, because ResetTargetOffsetY derives its value from
    // the loaded tuning.
    if (!g_tuningLoaded)
        RefreshLua();
    ResetTargetOffsetX();
    ResetTargetOffsetY();
    ResetSightOffsetX();
}

void Camera::RefreshLua()
{
    // Returning here leaves g_tuningLoaded false, so the next camera constructed repeats the
    // attempt.
    if (!L)
        return;
    SHAKE_INTERVAL = getConfigValue<float>("SHAKE_INTERVAL", CONFIG);
    CAMERA_TARGET_OFFSET_Y = getConfigValue<int>("CAMERA_TARGET_OFFSET_Y", CONFIG);
    CAMERA_MIN_TOP_OFFSET_Y = getConfigValue<float>("CAMERA_TARGET_OFFSET_Y", CONFIG);
    CAMERA_SPEED_MAX_X = getConfigValue<float>("CAMERA_SPEED_MAX_X", CONFIG);
    CAMERA_SPEED_MAX_Y = getConfigValue<float>("CAMERA_SPEED_MAX_Y", CONFIG);
    CAMERA_SPEED_MIN_X = getConfigValue<float>("CAMERA_SPEED_MIN_X", CONFIG);
    CAMERA_SPEED_MIN_Y = getConfigValue<float>("CAMERA_SPEED_MIN_Y", CONFIG);
    CAMERA_SPEED_COEFFICIENT_X = getConfigValue<float>("CAMERA_SPEED_COEFFICIENT_X", CONFIG);
    CAMERA_SPEED_COEFFICIENT_Y = getConfigValue<float>("CAMERA_SPEED_COEFFICIENT_Y", CONFIG);
    CAMERA_SPEED_FOLLOW_ACTOR_X = getConfigValue<float>("CAMERA_SPEED_FOLLOW_ACTOR_X", CONFIG);
    CAMERA_SPEED_FOLLOW_ACTOR_Y = getConfigValue<float>("CAMERA_SPEED_FOLLOW_ACTOR_Y", CONFIG);
    g_tuningLoaded = true;
}

void Camera::ResetTargetOffsetX() { m_targetOffsetX = 0.0f; }
// Negative because y grows downward: a tuning value of 100 puts the target 100 px above the
// followed point. The value is copied, so after a later RefreshLua an existing camera keeps its
// old offset until this is called again.
void Camera::ResetTargetOffsetY() { m_targetOffsetY = -static_cast<float>(CAMERA_TARGET_OFFSET_Y); }
void Camera::ResetSightOffsetX() { m_sightOffsetX = SIGHT_OFFSET_X; }

float Camera::GetFollowRamp() { return g_k; }

// Neither the constructor nor a mode change resets this shared state, so without this call a new
// camera goes on with the ramp and facing of the one before it.
void Camera::ResetFollowState()
{
    g_faceRight = true;
    g_k = 1.0f;
}

void Camera::Update()
{
    Root* root = Root::GetSingleton();
    // Without a timer the interval stays 0, so the timed follow modes cover no distance in that
    // frame.
    CameraInput input;
    if (root->m_timer)
        input.intervalMs = root->m_timer->GetIntervalTime();
    if (const Keyboard* keyboard = root->GetKeyBoard()) {
        for (int key : {GAME_KEY_UP, GAME_KEY_DOWN, GAME_KEY_LEFT, GAME_KEY_RIGHT}) {
            if (keyboard->IsKeyDown(key))
                input.keysDown |= key;
        }
        // The toggle is taken from the press, not from the held state; otherwise holding the key
        // would flip the mode on every frame.
        if (keyboard->WasKeyPressed(KEY_TOGGLE_FREE))
            input.keysPressed |= KEY_TOGGLE_FREE;
    }
    GSLevel* level = Game::GetCurLevel();
    if (!level) {
        Update(nullptr, input);
        return;
    }
    // The view lives on the stack for this one call, so the Update below must not keep the pointer
    // it is given.
    const LevelCameraView view(*level);
    Update(&view, input);
}

void Camera::Update(const ICameraLevel* level, const CameraInput& input)
{
    // Milliseconds become seconds because the follow speeds are in px/s: 16 ms at 300 px/s is 4.8
    // px.
    const float seconds = static_cast<float>(input.intervalMs) / 1000.0f;
    if (level) {
        switch (m_mode) {
        case MODE_FOLLOW_PLAYERS:
            FollowPlayers(*level, seconds);
            break;
        case MODE_FOLLOW_ACTOR:
            FollowActor(*level, seconds);
            break;
        case MODE_FREE:
            MoveFree(input.keysDown);
            break;
        case MODE_BUNGEE:
            FollowBungee(*level);
            break;
        default:
            break;
        }
    }
    // Locks come after the movement, so they win over the mode's own target and the level clamp.
    // In free mode they are neither applied nor cleared; flags set meanwhile wait until the mode
    // changes.
    if (m_mode != MODE_FREE)
        ApplyLocks();
    // Added after the clamps, so a shake may push the view past a lock or the level's lower edge
    // for a moment.
    UpdateShake(input.intervalMs);
    // Being last, the switch takes effect on the next frame. Leaving free mode leads to following
    // the players whatever the mode was before: bungee, free, then follow players.
    if (input.keysPressed & KEY_TOGGLE_FREE)
        m_mode = m_mode == MODE_FREE ? MODE_FOLLOW_PLAYERS : MODE_FREE;
}

void Camera::MoveFree(int keysDown)
{
    // Up wins over down and left wins over right when both are held. The step is per frame and
    // does not depend on the frame time.
    if (keysDown & GAME_KEY_UP)
        m_y -= FREE_STEP;
    else if (keysDown & GAME_KEY_DOWN)
        m_y += FREE_STEP;
    if (keysDown & GAME_KEY_LEFT)
        m_x -= FREE_STEP;
    else if (keysDown & GAME_KEY_RIGHT)
        m_x += FREE_STEP;
}

void Camera::ApplyLocks()
{
    // The locks are edges of the picture while m_x and m_y are its centre, hence the half sizes.
    // With a left lock at 0 and a visible width of 800, m_x cannot be below 400.
    const float halfW = static_cast<float>(GetCameraWidth() / 2);
    const float halfH = static_cast<float>(GetCameraHeight() / 2);
    if ((m_lockFlags & FIXED_LEFT) && m_x < m_lockLeft + halfW)
        m_x = m_lockLeft + halfW;
    // Tested after the left edge, so the right one wins when both are locked closer together than
    // the view is wide. With locks at 0 and 500 and a width of 800, m_x goes to 400 and then to
    // 100. Top and bottom work alike, with bottom winning.
    if ((m_lockFlags & FIXED_RIGHT) && m_x > m_lockRight - halfW)
        m_x = m_lockRight - halfW;
    if ((m_lockFlags & FIXED_TOP) && m_y < m_lockTop + halfH)
        m_y = m_lockTop + halfH;
    if ((m_lockFlags & FIXED_BOTTOM) && m_y > m_lockBottom - halfH)
        m_y = m_lockBottom - halfH;
    // A lock lasts for one applied frame, so whoever wants it to hold must set it again before
    // each update.
    m_lockFlags = FIXED_NONE;
}

void Camera::ShakeMe(SHAKE_MODE mode)
{
    // Without this check, a caller that asks for the same shake on each frame would restart it
    // every time and it would never run out.
    if (mode == m_shakeMode)
        return;
    switch (mode) {
    case SHAKE_NONE:
        m_shakeStep = 0;
        break;
    // The start step decides the length. Short begins at 3 and adds entries 4 to 7, 20 + 10 + 10 +
    // 10 = 50 px in all; long begins at 1 and adds entries 2 to 7, 120 px in all.
    case SHAKE_SHORT:
        m_shakeStep = 3;
        break;
    case SHAKE_LONG:
        m_shakeStep = 1;
        break;
    default:
        return;
    }
    m_shakeMode = mode;
    m_shakeTimer = 0;
}

void Camera::UpdateShake(unsigned intervalMs)
{
    if (m_shakeMode == SHAKE_NONE)
        return;
    // The frame that takes a step does not add its own time. With an interval of 50 and frames of
    // 16 ms, the timer reaches 64 after four frames and the fifth takes the step.
    if (static_cast<float>(m_shakeTimer) > SHAKE_INTERVAL) {
        ++m_shakeStep;
        if (m_shakeStep > LAST_SHAKE_STEP) {
            // This also clears the step and the timer, so the next ShakeMe of either kind is
            // accepted.
            ShakeMe(SHAKE_NONE);
        } else {
            m_shakeTimer = 0;
            // The offset is added to the position itself and not taken back here; in the follow
            // modes, the following frames pull the camera back to its target.
            m_y += SHAKE_OFFSET[m_shakeStep];
        }
    } else {
        m_shakeTimer += intervalMs;
    }
}

void Camera::SetCameraLockMode(FIXED_MODE bits, const rect<float>& r)
{
    if (bits == FIXED_NONE) {
        m_lockFlags = FIXED_NONE;
        return;
    }
    // The int overload replaces the flags, so the earlier ones are saved and merged back
    // afterwards. The cast selects that overload; without it this function would call itself
    // without end.
    const int locked = m_lockFlags;
    SetCameraLockMode(static_cast<int>(bits), r);
    m_lockFlags |= locked;
}

void Camera::SetCameraLockMode(int bits, const rect<float>& r)
{
    m_lockFlags = bits;
    // Edges whose bit is not set keep their stored value, which is what lets the other overload
    // combine locks taken from different rectangles.
    if (bits & FIXED_LEFT)
        m_lockLeft = r.UpperLeftCorner.X;
    if (bits & FIXED_TOP)
        m_lockTop = r.UpperLeftCorner.Y;
    if (bits & FIXED_RIGHT)
        m_lockRight = r.LowerRightCorner.X;
    if (bits & FIXED_BOTTOM)
        m_lockBottom = r.LowerRightCorner.Y;
}

void Camera::FollowPlayers(const ICameraLevel& level, float seconds)
{
    const int count = level.GetMainPlayerCount();
    float tx = 0.0f;
    float ty = 0.0f;
    if (count == 1) {
        const CActor* player = level.GetMainPlayer(0);
        if (!player)
            return;
        // The sprite's facing is the fallback for a standing hero; a moving one looks where he is
        // going, even if the sprite faces the other way.
        bool facing = player->IsFace2Right();
        const float vx = player->m_v.X;
        if (vx > TURN_SPEED || vx < -TURN_SPEED)
            facing = vx > 0.0f;
        const float sight = facing ? m_sightOffsetX : -m_sightOffsetX;
        // A turn moves the target by twice the look-ahead. For a hero at x 1000 and a look-ahead
        // of 150 it jumps from 1150 to 850, so the ramp restarts to keep the camera from lurching.
        if (facing != g_faceRight) {
            g_faceRight = facing;
            g_k = 0.0f;
        }
        tx = m_targetOffsetX + player->m_pos.X + sight;
        ty = m_targetOffsetY + player->m_pos.Y;
        m_bZoomState = false;
    } else if (count > 1) {
        // With none alive the span is the point the camera already follows.
        const vector2df here(static_cast<float>(GetCameraPosX()) - m_targetOffsetX,
                             static_cast<float>(GetCameraPosY()) - m_targetOffsetY);
        Span span = {here.X, here.X, here.Y, here.Y};
        bool first = true;
        for (int i = 0; i < count; ++i) {
            const CActor* player = level.GetMainPlayer(i);
            if (!player || !level.IsMainPlayerAlive(i))
                continue;
            // The first living player replaces the start value, so the camera's own position does
            // not widen the span.
            if (first)
                span = {player->m_pos.X, player->m_pos.X, player->m_pos.Y, player->m_pos.Y};
            span.Add(PositionOf(player));
            first = false;
        }
        // Read before the zoom calls below, so this frame's target is based on the scale from
        // before them.
        const float visibleH = static_cast<float>(GetCameraHeight());
        tx = m_targetOffsetX + (span.minX + span.maxX) / 2.0f;
        // When the players are too far apart vertically, the topmost one decides. With a visible
        // height of 600, an offset of 100 and players at y 200 and 750, 650 exceeds 600 and ty is
        // 200 - 100 + 300 = 400. The view then starts at y 100, and the lower player is out of it.
        if (span.maxY - span.minY + CAMERA_MIN_TOP_OFFSET_Y > visibleH)
            ty = span.minY - CAMERA_MIN_TOP_OFFSET_Y + visibleH / 2.0f;
        else
            ty = m_targetOffsetY + (span.minY + span.maxY) / 2.0f;
        Graphics* graphics = Root::GetSingleton()->m_graphics;
        const vuz::video::IVideoDriver* driver = Root::GetSingleton()->m_driver;
        if (graphics && driver) {
            const float width = static_cast<float>(driver->getScreenSize().Width);
            const float height = static_cast<float>(driver->getScreenSize().Height);
            const float spreadX = span.maxX - span.minX;
            const float spreadY = span.maxY - span.minY;
            // One wide axis is enough to zoom out, but both must be narrow to zoom in. On a screen
            // 800 wide the limits are 680 and 600; between them nothing changes, which stops the
            // zoom from flickering around a single limit.
            if (spreadX > ZOOM_OUT_SHARE * width || spreadY > ZOOM_OUT_SHARE * height)
                m_bZoomState = graphics->Zoom(true);
            else if (spreadX < ZOOM_IN_SHARE * width && spreadY < ZOOM_IN_SHARE * height)
                m_bZoomState = graphics->Zoom(false);
        }
    } else {
        return;
    }
    MoveToward(tx, ty, seconds);
    // Runs after the move, since the target itself may lie where the view would reach past the
    // level's edge.
    AdjustCameraToLevelArea(level);
}

void Camera::MoveToward(float tx, float ty, float seconds)
{
    // Movement starts from the whole-pixel position, so the fraction left by the last frame is not
    // carried over.
    const float cx = static_cast<float>(GetCameraPosX());
    const float cy = static_cast<float>(GetCameraPosY());
    const float dx = tx - cx;
    const float dy = ty - cy;
    // Stopping inside this small zone avoids jitter around the target, and the cleared ramp makes
    // the next departure start slowly.
    if (IsNear(dx, dy)) {
        g_k = 0.0f;
        return;
    }
    if (dx > NEAR_TARGET || dx < -NEAR_TARGET) {
        // With no look-ahead there is no swing to soften, so the ramp is full at once. Otherwise
        // it grows per frame, whatever the frame time: about 75 frames from 0 to 0.75, then about
        // 5 more to 1.
        if (m_sightOffsetX > -0.1f && m_sightOffsetX < 0.1f)
            g_k = 1.0f;
        else
            g_k += g_k < 0.75f ? 0.01f : 0.05f;
        g_k = vuz::core::clamp(g_k, 0.0f, 1.0f);
    }
    float x;
    if (dx < 0.0f) {
        // Speed grows with the distance, plus a minimum, up to a maximum. With a coefficient of 2,
        // a minimum of 50, a ramp of 0.5 and 200 px to go it is 200 + 25 = 225 px/s before the
        // cap. The outer max keeps the step from passing the target; the other branch mirrors this
        // with min.
        const float v = std::max(dx * CAMERA_SPEED_COEFFICIENT_X * g_k - g_k * CAMERA_SPEED_MIN_X, -CAMERA_SPEED_MAX_X);
        x = std::max(cx + seconds * v, tx);
    } else {
        const float v = std::min(dx * CAMERA_SPEED_COEFFICIENT_X * g_k + g_k * CAMERA_SPEED_MIN_X, CAMERA_SPEED_MAX_X);
        x = std::min(cx + seconds * v, tx);
    }
    float y;
    if (dy < 0.0f) {
        // The vertical speed has the same form but no ramp, so rises and falls are followed at
        // full speed right after a turn.
        const float v = std::max(dy * CAMERA_SPEED_COEFFICIENT_Y - CAMERA_SPEED_MIN_Y, -CAMERA_SPEED_MAX_Y);
        y = std::max(cy + seconds * v, ty);
    } else {
        const float v = std::min(dy * CAMERA_SPEED_COEFFICIENT_Y + CAMERA_SPEED_MIN_Y, CAMERA_SPEED_MAX_Y);
        y = std::min(cy + seconds * v, ty);
    }
    m_x = x;
    m_y = y;
}

void Camera::FollowActor(const ICameraLevel& level, float seconds)
{
    if (!m_followActor)
        return;
    const float tx = m_followActor->m_pos.X + m_targetOffsetX;
    const float ty = m_followActor->m_pos.Y + m_targetOffsetY;
    m_bZoomState = false;
    const float cx = static_cast<float>(GetCameraPosX());
    const float cy = static_cast<float>(GetCameraPosY());
    if (!IsNear(tx - cx, ty - cy)) {
        // Each axis moves at its own constant speed, so on a slanted way one axis may arrive
        // before the other.
        m_x = Approach(cx, tx, seconds * CAMERA_SPEED_FOLLOW_ACTOR_X);
        m_y = Approach(cy, ty, seconds * CAMERA_SPEED_FOLLOW_ACTOR_Y);
    }
    AdjustCameraToLevelArea(level);
}

void Camera::FollowBungee(const ICameraLevel& level)
{
    const int count = level.GetMainPlayerCount();
    if (count <= 0)
        return;
    if (count == 1) {
        const CActor* player = level.GetMainPlayer(0);
        if (!player)
            return;
        const CameraRope rope = level.GetMainPlayerRope(0);
        // The camera sits on the player without easing. A rope index of -1 means that the rope
        // offset is left out.
        m_x = player->m_pos.X;
        m_y = player->m_pos.Y + (rope.ropeIndex != -1 ? rope.ropeOffset : 0.0f);
        return;
    }
    int leader = 0;
    // The leader is the first player whose game is not over; if that fits nobody, player 0 is
    // used.
    while (leader < count && level.IsMainPlayerGameOver(leader))
        ++leader;
    if (leader == count)
        leader = 0;
    const CActor* leaderActor = level.GetMainPlayer(leader);
    if (!leaderActor)
        return;
    Span span = {leaderActor->m_pos.X, leaderActor->m_pos.X, leaderActor->m_pos.Y, leaderActor->m_pos.Y};
    // Players whose game is over still count here, so they can widen the span and the zoom.
    for (int i = 0; i < count; ++i) {
        if (const CActor* player = level.GetMainPlayer(i))
            span.Add(PositionOf(player));
    }
    if (Graphics* graphics = Root::GetSingleton()->m_graphics)
        graphics->ZoomBungee(span.maxX - span.minX, span.maxY - span.minY, BUNGEE_ZOOM_WIDTH, BUNGEE_ZOOM_HEIGHT);
    m_x = (span.minX + span.maxX) / 2.0f;
    // Keeps the centre within 400 px of the leader. With the leader at y 1000 and another player
    // at 2400, the middle is 1700 and the result 1400.
    m_y = vuz::core::clamp((span.minY + span.maxY) / 2.0f, leaderActor->m_pos.Y - BUNGEE_REACH_Y,
                           leaderActor->m_pos.Y + BUNGEE_REACH_Y);
    for (int i = 0; i < count; ++i) {
        const CameraRope rope = level.GetMainPlayerRope(i);
        const CActor* player = level.GetMainPlayer(i);
        // Overrides the height computed above: the first player who matches takes the vertical
        // centre, even beyond the leader's reach. The horizontal centre stays between the players.
        if (player && (rope.stateNumber == BUNGEE_ROPE_STATE || rope.ropeFlag) && rope.ropeCounter > 0) {
            m_y = player->m_pos.Y;
            break;
        }
    }
}

void Camera::AdjustCameraToLevelArea(const ICameraLevel& level)
{
    const rect<float> area = level.GetLevelArea();
    const float visibleW = static_cast<float>(GetCameraWidth());
    const float visibleH = static_cast<float>(GetCameraHeight());
    const float areaW = area.LowerRightCorner.X - area.UpperLeftCorner.X;
    const float areaH = area.LowerRightCorner.Y - area.UpperLeftCorner.Y;
    // Taking the smaller size makes both limits meet in the middle of a small level. An area from
    // 0 to 600 under a view of 800 gives a half of 300, so m_x becomes 300; an area from 0 to 2000
    // allows 400 to 1600.
    const float halfW = (visibleW <= areaW ? visibleW : areaW) * 0.5f;
    const float halfH = (visibleH <= areaH ? visibleH : areaH) * 0.5f;
    if (m_x < area.UpperLeftCorner.X + halfW)
        m_x = area.UpperLeftCorner.X + halfW;
    else if (m_x > area.LowerRightCorner.X - halfW)
        m_x = area.LowerRightCorner.X - halfW;
    if (m_y < area.UpperLeftCorner.Y + halfH)
        m_y = area.UpperLeftCorner.Y + halfH;
    else if (m_y > area.LowerRightCorner.Y - halfH)
        m_y = area.LowerRightCorner.Y - halfH;
}

int Camera::GetCameraPosX() const { return vuz::core::truncateSaturated<int>(m_x); }
int Camera::GetCameraPosY() const { return vuz::core::truncateSaturated<int>(m_y); }

int Camera::GetCameraWidth() const
{
    // A smaller world scale shows more of the level: a camera width of 800 at scale 0.5 covers
    // 1600 world pixels.
    return vuz::core::truncateSaturated<int>(static_cast<float>(CAMERA_WIDTH) / WorldScale());
}

int Camera::GetCameraHeight() const
{
    return vuz::core::truncateSaturated<int>(static_cast<float>(CAMERA_HEIGHT) / WorldScale());
}

rect<float> Camera::GetCameraRect() const
{
    // Worked out without rounding, so this rectangle can differ by a fraction from one built with
    // GetCameraWidth.
    const float halfW = static_cast<float>(CAMERA_WIDTH) / WorldScale() / 2.0f;
    const float halfH = static_cast<float>(CAMERA_HEIGHT) / WorldScale() / 2.0f;
    return rect<float>(m_x - halfW, m_y - halfH, m_x + halfW, m_y + halfH);
}

bool Camera::IsInCamera(float x, float y) const
{
    const rect<float> view = GetCameraRect();
    return view.UpperLeftCorner.X < x && x < view.LowerRightCorner.X && view.UpperLeftCorner.Y < y &&
           y < view.LowerRightCorner.Y;
}

bool Camera::IsInCamera(const vector2df& p) const { return IsInCamera(p.X, p.Y); }

bool Camera::IsInCamera(CActor* actor) const
{
    if (!actor)
        return false;
    // The box is relative to the actor, so it is moved to his position before the test. Boxes that
    // merely touch the view's edge do not count as inside.
    rect<int> box = actor->GetFrameBoundingBox();
    box += vuz::core::position2d<int>(vuz::core::truncateSaturated<int>(actor->m_pos.X),
                                      vuz::core::truncateSaturated<int>(actor->m_pos.Y));
    const rect<float> view = GetCameraRect();
    return static_cast<float>(box.UpperLeftCorner.X) < view.LowerRightCorner.X &&
           static_cast<float>(box.LowerRightCorner.X) > view.UpperLeftCorner.X &&
           static_cast<float>(box.UpperLeftCorner.Y) < view.LowerRightCorner.Y &&
           static_cast<float>(box.LowerRightCorner.Y) > view.UpperLeftCorner.Y;
}

vector2df Camera::GetScreenPosition(const vector2df& p) const
{
    // With the camera at x 1000 and a camera width of 800, world x 1100 becomes 1100 - 1000 + 400
    // = 500. GetWorldPosition is the exact reverse, so both must use the same half sizes.
    return vector2df(p.X - m_x + static_cast<float>(CAMERA_WIDTH / 2),
                     p.Y - m_y + static_cast<float>(CAMERA_HEIGHT / 2));
}

vector2df Camera::GetWorldPosition(const vector2df& p) const
{
    return vector2df(p.X + m_x - static_cast<float>(CAMERA_WIDTH / 2),
                     p.Y + m_y - static_cast<float>(CAMERA_HEIGHT / 2));
}

vector2df Camera::GetWorldPosition(const vuz::core::position2d<int>& p) const
{
    return GetWorldPosition(vector2df(static_cast<float>(p.X), static_cast<float>(p.Y)));
}

namespace {

// Camera pixels per logic screen pixel; 1 while a size is unset.
vector2df CameraPixelsPerLogicPixel()
{
    // Guards the divisions below and also the one in GetPointerPosition, which divides by this
    // result.
    if (LOGIC_SCREEN_WIDTH <= 0 || LOGIC_SCREEN_HEIGHT <= 0 || CAMERA_WIDTH <= 0 || CAMERA_HEIGHT <= 0)
        return vector2df(1.0f, 1.0f);
    return vector2df(static_cast<float>(CAMERA_WIDTH) / static_cast<float>(LOGIC_SCREEN_WIDTH),
                     static_cast<float>(CAMERA_HEIGHT) / static_cast<float>(LOGIC_SCREEN_HEIGHT));
}

} // namespace

vector2df Camera::GetWorldPositionOfPointer(const vuz::core::position2d<int>& pointer) const
{
    const vector2df scale = CameraPixelsPerLogicPixel();
    // Scaled first, because GetWorldPosition expects camera pixels. With a camera 800 wide on a
    // logic screen 400 wide, pointer x 100 becomes 200 before the camera position is added.
    return GetWorldPosition(vector2df(static_cast<float>(pointer.X) * scale.X, static_cast<float>(pointer.Y) * scale.Y));
}

vector2df Camera::GetPointerPosition(const vector2df& world) const
{
    const vector2df scale = CameraPixelsPerLogicPixel();
    const vector2df screen = GetScreenPosition(world);
    return vector2df(screen.X / scale.X, screen.Y / scale.Y);
}
