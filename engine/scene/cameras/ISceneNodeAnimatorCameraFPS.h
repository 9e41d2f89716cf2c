#pragma once

#include "scene/ISceneNodeAnimator.h"
#include "scene/cameras/SKeyMap.h"

namespace vuz {
namespace scene {

// A first-person camera controller: the cursor turns the camera, held keys move it.
class ISceneNodeAnimatorCameraFPS : public ISceneNodeAnimator
{
public:
    // Units per millisecond.
    virtual f32 getMoveSpeed() const = 0;
    virtual void setMoveSpeed(f32 moveSpeed) = 0;
    // Degrees per unit of relative cursor offset.
    virtual f32 getRotateSpeed() const = 0;
    virtual void setRotateSpeed(f32 rotateSpeed) = 0;
    virtual void setKeyMap(const SKeyMap* map, u32 count) = 0;
    virtual void setVerticalMovement(bool allow) = 0;
};

} // namespace scene
} // namespace vuz
