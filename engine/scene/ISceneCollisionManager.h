#pragma once

#include "core/IReferenceCounted.h"
#include "core/line3d.h"
#include "core/position2d.h"
#include "core/vector3d.h"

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
    // The screen point showing a position, seen by the camera (the active
    // camera when null); (-1000, -1000) without a camera, (-10000, -10000)
    // for a point behind it.
    virtual core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                     ICameraSceneNode* camera = nullptr) = 0;
};

} // namespace scene
} // namespace vuz
