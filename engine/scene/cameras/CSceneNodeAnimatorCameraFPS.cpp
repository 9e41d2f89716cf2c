/*
 * Turns cursor movement and held keys into a new position and target for a plain camera. OnEvent
 * only records the cursor and key states; animateNode applies them, with movement scaled by the
 * time since its last call. Yaw and pitch are read back from the camera's target on each step, so
 * a target set elsewhere is taken up rather than overwritten by a stored angle.
 */
#include "scene/cameras/CSceneNodeAnimatorCameraFPS.h"

#include "core/SEvent.h"
#include "core/vuzMath.h"
#include "gui/ICursorControl.h"
#include "scene/cameras/ICameraSceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
const f32 FPS_MAX_VERTICAL_ANGLE = 88.0f; // degrees
const f64 FPS_RAD_TO_DEG = 57.29577951308232;
const f32 FPS_DEG_TO_RAD = 0.017453292f;
// Length of the look vector the camera's target is set from.
const f32 FPS_LOOK_LENGTH = 100.0f;
// The pixel extent cursor positions are taken from without a cursor control.
const f32 FPS_EVENT_WIDTH = 640.0f;
const f32 FPS_EVENT_HEIGHT = 480.0f;

const SKeyMap FPS_DEFAULT_KEYS[] = {
    {EKA_MOVE_FORWARD, 38}, {EKA_MOVE_BACKWARD, 40}, {EKA_STRAFE_LEFT, 37}, {EKA_STRAFE_RIGHT, 39}, {EKA_JUMP_UP, 74},
};

} // namespace

// moveSpeed comes in units per second and is kept per millisecond, so 500 becomes 0.5. jumpSpeed
// is not converted and is multiplied by milliseconds as given.
CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                         f32 moveSpeed, f32 jumpSpeed, SKeyMap* keyMapArray,
                                                         s32 keyMapSize, bool noVerticalMovement)
    : CursorControl(cursorControl), MaxVerticalAngle(FPS_MAX_VERTICAL_ANGLE), MoveSpeed(moveSpeed / 1000.0f),
      RotateSpeed(rotateSpeed), JumpSpeed(jumpSpeed), LastAnimationTime(0), CenterCursor(0.5f, 0.5f),
      CursorPos(0.5f, 0.5f), FirstUpdate(true), NoVerticalMovement(noVerticalMovement)
{
    if (CursorControl)
        CursorControl->grab();
    allKeysUp();
    if (keyMapArray && keyMapSize > 0) {
        for (s32 i = 0; i < keyMapSize; ++i)
            ConstructionKeyMap.push_back(keyMapArray[i]);
        setKeyMap(keyMapArray, static_cast<u32>(keyMapSize));
    } else {
        // ConstructionKeyMap stays empty here, so a clone is given no map and falls back to these
        // keys as well.
        setKeyMap(FPS_DEFAULT_KEYS, sizeof(FPS_DEFAULT_KEYS) / sizeof(FPS_DEFAULT_KEYS[0]));
    }
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS()
{
    if (CursorControl)
        CursorControl->drop();
}

void CSceneNodeAnimatorCameraFPS::setKeyMap(const SKeyMap* map, u32 count)
{
    KeyMap.clear();
    for (u32 i = 0; map && i < count; ++i) {
        // OnEvent uses the action as an index into CursorKeys, so entries outside the known
        // actions are dropped. A null map leaves no keys bound.
        if (map[i].Action >= EKA_MOVE_FORWARD && map[i].Action < EKA_COUNT)
            KeyMap.push_back({map[i].Action, map[i].KeyCode});
    }
}

void CSceneNodeAnimatorCameraFPS::allKeysUp()
{
    for (bool& key : CursorKeys)
        key = false;
}

bool CSceneNodeAnimatorCameraFPS::OnEvent(const SEvent& event)
{
    if (event.eventType == EET_KEY_INPUT_EVENT) {
        for (u32 i = 0; i < KeyMap.size(); ++i) {
            // Several keys may share an action, but a key listed twice drives only its first
            // entry.
            if (KeyMap[i].keycode == event.keyCode) {
                CursorKeys[KeyMap[i].action] = event.pressedDown;
                return true;
            }
        }
        return false;
    }
    if (event.eventType == EET_MOUSE_INPUT_EVENT && event.mouseEvent == EMIE_MOUSE_MOVED) {
        // Without a cursor control, pixels are scaled to the same 0 to 1 range: mouseX 320 gives
        // 0.5 and 480 gives 0.75.
        if (CursorControl)
            CursorPos = CursorControl->getRelativePosition();
        else
            CursorPos = core::position2d<f32>((event.mouseX - FPS_EVENT_WIDTH / 2) / FPS_EVENT_WIDTH + 0.5f,
                                              (event.mouseY - FPS_EVENT_HEIGHT / 2) / FPS_EVENT_HEIGHT + 0.5f);
        return true;
    }
    return false;
}

void CSceneNodeAnimatorCameraFPS::turnByCursor(f32& yaw, f32& pitch)
{
    // The offset from the middle times RotateSpeed is the turn in degrees: Y at 0.6 with speed 100
    // adds 10 degrees, which tilts the view down.
    pitch -= (0.5f - CursorPos.Y) * RotateSpeed;
    // Looking up is expected just below 360, not below zero, so the forbidden band lies between 88
    // and 272 degrees. A pitch of 100 goes back to 88, and one of 200 goes to 272.
    if (pitch > MaxVerticalAngle * 2 && pitch < 360.0f - MaxVerticalAngle)
        pitch = 360.0f - MaxVerticalAngle;
    else if (pitch > MaxVerticalAngle && pitch < 360.0f - MaxVerticalAngle)
        pitch = MaxVerticalAngle;
    yaw -= (0.5f - CursorPos.X) * RotateSpeed;

    if (CursorControl) {
        CursorControl->setPosition(0.5f, 0.5f);
        // Read back, not assumed to be 0.5, because the cursor may land slightly off the middle.
        // animateNode compares the two positions exactly and would take the difference for
        // movement.
        CenterCursor = CursorPos = CursorControl->getRelativePosition();
    } else {
        CenterCursor = CursorPos;
    }
}

void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode* node, u32 timeMs)
{
    // A tracking camera aims itself: only plain cameras are steered.
    if (!node || node->getType() != ESNT_CAMERA)
        return;
    ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);

    // Makes the first elapsed time zero and takes the cursor's present place as its rest position,
    // so the camera does not jump at the start.
    if (FirstUpdate) {
        if (CursorControl)
            CenterCursor = CursorPos = CursorControl->getRelativePosition();
        LastAnimationTime = timeMs;
        FirstUpdate = false;
    }
    // The unsigned difference stays right when the clock wraps: from 4294967290 to 10 is 16 ms.
    const f32 elapsed = static_cast<f32>(timeMs - LastAnimationTime);
    LastAnimationTime = timeMs;

    core::vector3df pos = camera->getPosition();
    const core::vector3df rel = camera->getTarget() - camera->getAbsolutePosition();
    // Yaw is 0 along +z and 90 along +x. Pitch is 0 when level and positive downwards; a direction
    // of (0, 100, 100) gives -45, which is 315 once wrapped.
    f32 yaw = core::wrapDegreesOnce(static_cast<f32>(std::atan2(rel.X, rel.Z) * FPS_RAD_TO_DEG));
    f32 pitch = core::wrapDegreesOnce(static_cast<f32>(
        std::atan2(std::sqrt(rel.X * rel.X + rel.Z * rel.Z), rel.Y) * FPS_RAD_TO_DEG - 90.0));

    // Without a cursor control the cursor cannot be put back, so the camera keeps turning for as
    // long as the last position is off the middle.
    if (!CursorControl || CursorPos.X != CenterCursor.X || CursorPos.Y != CenterCursor.Y)
        turnByCursor(yaw, pitch);

    const f32 pitchRad = pitch * FPS_DEG_TO_RAD;
    const f32 yawRad = yaw * FPS_DEG_TO_RAD;
    const core::vector3df look(FPS_LOOK_LENGTH * std::cos(pitchRad) * std::sin(yawRad),
                               -FPS_LOOK_LENGTH * std::sin(pitchRad),
                               FPS_LOOK_LENGTH * std::cos(pitchRad) * std::cos(yawRad));

    core::vector3df moveDir = look;
    // Built from the yaw alone, so looking up or down does not slow the walk.
    if (NoVerticalMovement)
        moveDir = core::vector3df(std::sin(yawRad), 0.0f, std::cos(yawRad)) * FPS_LOOK_LENGTH;
    moveDir.normalize();
    if (CursorKeys[EKA_MOVE_FORWARD])
        pos += moveDir * elapsed * MoveSpeed;
    if (CursorKeys[EKA_MOVE_BACKWARD])
        pos -= moveDir * elapsed * MoveSpeed;

    const core::vector3df up = camera->getUpVector();
    // This product points to the left: looking along +z with up +y gives -x. That is why strafing
    // left adds it and strafing right subtracts it.
    core::vector3df strafe = look.crossProduct(up);
    // Flattened before normalising, so sideways speed stays full.
    if (NoVerticalMovement)
        strafe.Y = 0.0f;
    strafe.normalize();
    if (CursorKeys[EKA_STRAFE_LEFT])
        pos += strafe * elapsed * MoveSpeed;
    if (CursorKeys[EKA_STRAFE_RIGHT])
        pos -= strafe * elapsed * MoveSpeed;

    if (CursorKeys[EKA_JUMP_UP])
        pos += up * elapsed * JumpSpeed;

    camera->setPosition(pos);
    TargetVector = look;
    // The target moves along with the position, so walking does not turn the view.
    camera->setTarget(pos + look);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone()
{
    SKeyMap* keys = ConstructionKeyMap.empty() ? nullptr : &ConstructionKeyMap[0];
    // The constructor divides by 1000 again, so the speed is handed over per second.
    return new CSceneNodeAnimatorCameraFPS(CursorControl, RotateSpeed, MoveSpeed * 1000.0f, JumpSpeed, keys,
                                           static_cast<s32>(ConstructionKeyMap.size()), NoVerticalMovement);
}

} // namespace scene
} // namespace vuz
