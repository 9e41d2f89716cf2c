#include "scene/CSceneNodeAnimatorCameraFPS.h"
#include "gui/ICursorControl.h"

namespace vuz {
namespace scene {

namespace {
// A copy of the caller's map; none for a null or empty one.
core::array<SKeyMap> keyMapOf(const SKeyMap* keys, s32 count)
{
    core::array<SKeyMap> map;
    for (s32 i = 0; keys && i < count; ++i)
        map.push_back(keys[i]);
    return map;
}
} // namespace

CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, f32 rotateSpeed,
                                                         f32 moveSpeed, f32 jumpSpeed, SKeyMap* keyMapArray,
                                                         s32 keyMapSize, bool noVerticalMovement)
    : CursorControl(cursorControl), RotateSpeed(rotateSpeed), MoveSpeed(moveSpeed), JumpSpeed(jumpSpeed),
      KeyMap(keyMapOf(keyMapArray, keyMapSize)), NoVerticalMovement(noVerticalMovement)
{
    if (CursorControl)
        CursorControl->grab();
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS()
{
    if (CursorControl)
        CursorControl->drop();
}

// Moves nothing yet: the motion comes with the standard animators.
void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode*, u32)
{}

// Bound to one node and its input: not copied.
ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone()
{
    return nullptr;
}

} // namespace scene
} // namespace vuz
