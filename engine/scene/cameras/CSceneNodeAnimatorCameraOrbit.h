#pragma once

#include "core/position2d.h"
#include "core/vector3d.h"
#include "scene/cameras/ISceneNodeAnimatorCameraOrbit.h"

namespace vuz {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

// Orbits a camera around a centre: one button turns it, another pans the
// centre, both together (or the third) zoom. Motion follows the mouse offset
// since the button went down, not the time.
class CSceneNodeAnimatorCameraOrbit : public ISceneNodeAnimatorCameraOrbit
{
public:
    CSceneNodeAnimatorCameraOrbit(gui::ICursorControl* cursorControl, f32 rotateSpeed, f32 zoomSpeed,
                                  f32 translationSpeed);
    ~CSceneNodeAnimatorCameraOrbit() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    bool isEventReceiverEnabled() const override { return true; }
    bool OnEvent(const SEvent& event) override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_ORBIT; }

    f32 getMoveSpeed() const override { return TranslateSpeed; }
    void setMoveSpeed(f32 moveSpeed) override { TranslateSpeed = moveSpeed; }
    f32 getRotateSpeed() const override { return RotateSpeed; }
    void setRotateSpeed(f32 rotateSpeed) override { RotateSpeed = rotateSpeed; }
    f32 getZoomSpeed() const override { return ZoomSpeed; }
    void setZoomSpeed(f32 zoomSpeed) override { ZoomSpeed = zoomSpeed; }

    // Button state 0, 1 or 2.
    bool isMouseKeyDown(s32 key) const;
    void allKeysUp();
    // Takes rotation and zoom from where the last step put the camera
    // around its target.
    void updateAnimationState();

private:
    // The zoom distance to show this step; commits it on release.
    f32 stepZoom();
    // The centre to show this step; commits it on release.
    core::vector3df stepCentre(const core::vector3df& tx, const core::vector3df& ty);
    // The rotation to show this step; commits it on release.
    void stepRotation(f32& rx, f32& ry);

    bool MouseKeys[3];
    gui::ICursorControl* CursorControl;
    core::vector3df Pos;
    bool Zooming;
    bool Rotating;
    bool Translating;
    f32 ZoomSpeed;
    f32 RotateSpeed;
    f32 TranslateSpeed;
    core::position2d<f32> RotateStart;
    core::position2d<f32> ZoomStart;
    core::position2d<f32> TranslateStart;
    f32 CurrentZoom;
    f32 RotX;
    f32 RotY;
    core::vector3df OldTarget;
    core::vector3df Center;
    ISceneNode* LastCamera;
    core::position2d<f32> MousePos;
};

} // namespace scene
} // namespace vuz
