#pragma once

#include "core/position2d.h"
#include "core/vector3d.h"
#include "core/vuzArray.h"
#include "scene/cameras/ISceneNodeAnimatorCameraFPS.h"

namespace vuz {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

// Steers a camera like a first-person player: the cursor turns it, keys move it.
class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimatorCameraFPS
{
public:
    CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed, f32 moveSpeed, f32 jumpSpeed,
                                SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement);
    ~CSceneNodeAnimatorCameraFPS() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    bool isEventReceiverEnabled() const override { return true; }
    bool OnEvent(const SEvent& event) override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_FPS; }

    f32 getMoveSpeed() const override { return MoveSpeed; }
    void setMoveSpeed(f32 moveSpeed) override { MoveSpeed = moveSpeed; }
    f32 getRotateSpeed() const override { return RotateSpeed; }
    void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
    void setKeyMap(const SKeyMap* map, u32 count) override;
    void setVerticalMovement(bool allow) override { NoVerticalMovement = !allow; }

    void allKeysUp();

    struct SCamKeyMap
    {
        s32 action;
        s32 keycode;
    };

private:
    // Yaw and pitch (degrees) turned by the cursor offset, pitch kept within the limit.
    void turnByCursor(f32& yaw, f32& pitch);

    gui::ICursorControl* CursorControl;
    f32 MaxVerticalAngle;
    f32 MoveSpeed;
    f32 RotateSpeed;
    f32 JumpSpeed;
    u32 LastAnimationTime;
    core::vector3df TargetVector;
    core::array<SCamKeyMap> KeyMap;
    core::position2d<f32> CenterCursor;
    core::position2d<f32> CursorPos;
    bool CursorKeys[EKA_COUNT + 1];
    bool FirstUpdate;
    bool NoVerticalMovement;
    // The map given at construction, copied so that clones outlive the caller's array.
    core::array<SKeyMap> ConstructionKeyMap;
};

} // namespace scene
} // namespace vuz
