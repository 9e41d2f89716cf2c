#pragma once

#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace gui {
class ICursorControl;
} // namespace gui

namespace scene {

// Steers a camera like a modelling tool: the cursor turns, zooms and moves it.
class CSceneNodeAnimatorCameraOrbit : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorCameraOrbit(gui::ICursorControl* cursorControl, f32 rotateSpeed, f32 zoomSpeed,
                                 f32 translationSpeed);
    ~CSceneNodeAnimatorCameraOrbit() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_CAMERA_ORBIT; }
    bool isEventReceiverEnabled() const override { return true; }

protected:
    gui::ICursorControl* CursorControl;
    f32 RotateSpeed;
    f32 ZoomSpeed;
    f32 TranslateSpeed;
};

} // namespace scene
} // namespace vuz
