#include "scene/CSceneNodeAnimatorCameraOrbit.h"
#include "gui/ICursorControl.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorCameraOrbit::CSceneNodeAnimatorCameraOrbit(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                           f32 zoomSpeed, f32 translationSpeed)
    : CursorControl(cursorControl), RotateSpeed(rotateSpeed), ZoomSpeed(zoomSpeed), TranslateSpeed(translationSpeed)
{
    if (CursorControl)
        CursorControl->grab();
}

CSceneNodeAnimatorCameraOrbit::~CSceneNodeAnimatorCameraOrbit()
{
    if (CursorControl)
        CursorControl->drop();
}

// Moves nothing yet: the motion comes with the standard animators.
void CSceneNodeAnimatorCameraOrbit::animateNode(ISceneNode*, u32)
{}

// Bound to one node and its input: not copied.
ISceneNodeAnimator* CSceneNodeAnimatorCameraOrbit::createClone()
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
