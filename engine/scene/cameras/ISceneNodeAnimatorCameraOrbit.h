#pragma once

#include "scene/ISceneNodeAnimator.h"

namespace vuz {
namespace scene {

// An orbit camera controller: mouse buttons turn, zoom and pan around a centre.
class ISceneNodeAnimatorCameraOrbit : public ISceneNodeAnimator
{
public:
    // The pan speed.
    virtual f32 getMoveSpeed() const = 0;
    virtual void setMoveSpeed(f32 moveSpeed) = 0;
    virtual f32 getRotateSpeed() const = 0;
    virtual void setRotateSpeed(f32 rotateSpeed) = 0;
    virtual f32 getZoomSpeed() const = 0;
    virtual void setZoomSpeed(f32 zoomSpeed) = 0;
};

} // namespace scene
} // namespace vuz
