#include "scene/CSceneNodeAnimatorCameraMaya.h"
#include "gui/ICursorControl.h"

namespace vuz {
namespace scene {

CSceneNodeAnimatorCameraMaya::CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                           f32 zoomSpeed, f32 translationSpeed)
    : CursorControl(cursorControl), RotateSpeed(rotateSpeed), ZoomSpeed(zoomSpeed), TranslateSpeed(translationSpeed)
{
    if (CursorControl)
        CursorControl->grab();
}

CSceneNodeAnimatorCameraMaya::~CSceneNodeAnimatorCameraMaya()
{
    if (CursorControl)
        CursorControl->drop();
}

// Moves nothing yet: the motion comes with the standard animators.
void CSceneNodeAnimatorCameraMaya::animateNode(ISceneNode*, u32)
{}

// Bound to one node and its input: not copied.
ISceneNodeAnimator* CSceneNodeAnimatorCameraMaya::createClone()
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
