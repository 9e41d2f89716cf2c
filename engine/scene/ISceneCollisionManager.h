#pragma once

#include "core/IReferenceCounted.h"
#include "core/line3d.h"
#include "core/position2d.h"

namespace vuz {
namespace scene {

class ICameraSceneNode;

// Picking and collision queries against the scene.
class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
    ~ISceneCollisionManager() override {}

    // The ray from the camera through a screen position; the active camera
    // when camera is null. A zero-length ray without a camera.
    virtual core::line3df getRayFromScreenCoordinates(core::position2d<s32> pos,
                                                      ICameraSceneNode* camera = nullptr) = 0;
};

} // namespace scene
} // namespace vuz
