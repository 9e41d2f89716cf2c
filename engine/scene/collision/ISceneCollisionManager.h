#pragma once

#include "core/IReferenceCounted.h"
#include "core/line3d.h"
#include "core/position2d.h"
#include "core/triangle3d.h"
#include "core/vector3d.h"

namespace vuz {
namespace scene {

class ICameraSceneNode;
class ISceneNode;
class ITriangleSelector;

// Picking and collision queries against the scene.
class ISceneCollisionManager : public virtual IReferenceCounted
{
public:
    ~ISceneCollisionManager() override {}

    // The nearest hit of the segment with the selector's triangles; a hit
    // exactly at the segment's end does not count.
    virtual bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector,
                                   core::vector3df& outCollisionPoint, core::triangle3df& outTriangle) = 0;
    // Where an ellipsoid moving by the given velocity and then by gravity
    // ends when it slides along what it hits. outFalling tells whether the
    // gravity pass found nothing below.
    virtual core::vector3df getCollisionResultPosition(ITriangleSelector* selector,
                                                       const core::vector3df& ellipsoidPosition,
                                                       const core::vector3df& ellipsoidRadius,
                                                       const core::vector3df& ellipsoidDirectionAndSpeed,
                                                       core::triangle3df& triout, bool& outFalling,
                                                       f32 slidingSpeed = 0.0005f,
                                                       const core::vector3df& gravityDirectionAndSpeed =
                                                           core::vector3df(0.0f, 0.0f, 0.0f)) = 0;

    // The ray from the camera through the centre of a screen pixel; the
    // active camera when camera is null. A zero-length ray without a camera.
    // pos is a pixel of the screen as the driver's 3D orientation turns it,
    // counted from the upper-left corner of the viewport as that screen
    // shows it (not from the window's corner): with the whole window as the
    // viewport, the position a pointer gives on the turned screen.
    virtual core::line3df getRayFromScreenCoordinates(core::position2d<s32> pos,
                                                      ICameraSceneNode* camera = nullptr) = 0;
    // The screen point showing a position, seen by the camera (the active
    // camera when null), in the coordinates getRayFromScreenCoordinates
    // takes; (-1000, -1000) without a camera, (-10000, -10000) for a point
    // behind it.
    virtual core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                     ICameraSceneNode* camera = nullptr) = 0;

    // The node whose bounding box lies under the screen pixel (as
    // getRayFromScreenCoordinates takes it), seen by the active camera. A
    // non-zero idBitMask picks only nodes whose id shares a bit with it.
    virtual ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask = 0,
                                                            bool noDebugObjects = false) = 0;
    // The node whose bounding box the ray meets with the nearest farthest
    // corner, searched below root (the scene's root when null).
    virtual ISceneNode* getSceneNodeFromRayBB(core::line3df ray, s32 idBitMask = 0, bool noDebugObjects = false,
                                              ISceneNode* root = nullptr) = 0;
    // The node in front of the camera, up to its far value.
    virtual ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask = 0,
                                                 bool noDebugObjects = false) = 0;
};

} // namespace scene
} // namespace vuz
