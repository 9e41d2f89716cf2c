#pragma once

#include "core/vuzArray.h"
#include "scene/ISceneNodeAnimator.h"
#include "scene/SKeyMap.h"

namespace vuz {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

// Steers a camera like a first-person player: the cursor turns it, keys move it.
class CSceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed, f32 moveSpeed, f32 jumpSpeed,
                                SKeyMap* keyMapArray, s32 keyMapSize, bool noVerticalMovement);
    ~CSceneNodeAnimatorCameraFPS() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_FPS; }
    bool isEventReceiverEnabled() const override { return true; }

protected:
    gui::ICursorControl* CursorControl;
    f32 RotateSpeed;
    f32 MoveSpeed;
    f32 JumpSpeed;
    core::array<SKeyMap> KeyMap;
    bool NoVerticalMovement;
};

} // namespace scene
} // namespace vuz
