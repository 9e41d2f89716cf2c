#pragma once

#include "core/aabbox3d.h"
#include "core/vuzArray.h"
#include "scene/collision/ISceneCollisionManager.h"

namespace vuz {

namespace video {
class IVideoDriver;
} // namespace video

namespace scene {

class ISceneManager;

// The scene's collision queries. The manager owns this object and holds the
// driver for as long, so neither is held here.
class CSceneCollisionManager : public ISceneCollisionManager
{
public:
    CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver);

    bool getCollisionPoint(const core::line3df& ray, ITriangleSelector* selector, core::vector3df& outCollisionPoint,
                           core::triangle3df& outTriangle) override;
    core::vector3df getCollisionResultPosition(ITriangleSelector* selector, const core::vector3df& ellipsoidPosition,
                                               const core::vector3df& ellipsoidRadius,
                                               const core::vector3df& ellipsoidDirectionAndSpeed,
                                               core::triangle3df& triout, bool& outFalling, f32 slidingSpeed,
                                               const core::vector3df& gravityDirectionAndSpeed) override;
    core::line3df getRayFromScreenCoordinates(core::position2d<s32> pos, ICameraSceneNode* camera) override;
    core::position2d<s32> getScreenCoordinatesFrom3DPosition(core::vector3df pos, ICameraSceneNode* camera) override;
    ISceneNode* getSceneNodeFromScreenCoordinatesBB(core::position2d<s32> pos, s32 idBitMask,
                                                    bool noDebugObjects) override;
    ISceneNode* getSceneNodeFromRayBB(core::line3df ray, s32 idBitMask, bool noDebugObjects,
                                      ISceneNode* root) override;
    ISceneNode* getSceneNodeFromCameraBB(ICameraSceneNode* camera, s32 idBitMask, bool noDebugObjects) override;

private:
    // One ellipsoid movement; the vectors without "world" are in ellipsoid
    // space, where the ellipsoid is a unit sphere.
    struct SCollisionData
    {
        core::vector3df eRadius;
        core::vector3df R3Velocity;
        core::vector3df R3Position;
        core::vector3df velocity;
        core::vector3df normalizedVelocity;
        core::vector3df basePoint;
        bool foundCollision = false;
        f32 nearestDistance = 0.0f;
        core::vector3df intersectionPoint;
        core::triangle3df intersectionTriangle;
        s32 triangleHits = 0;
        f32 slidingSpeed = 0.0f;
        ITriangleSelector* selector = nullptr;
    };

    void getPickedNodeBB(ISceneNode* root, const core::line3df& ray, s32 bits, bool noDebugObjects,
                         f32& outBestDistance, ISceneNode*& outBestNode) const;
    core::vector3df collideEllipsoidWithWorld(ITriangleSelector* selector, const core::vector3df& position,
                                              const core::vector3df& radius, const core::vector3df& velocity,
                                              f32 slidingSpeed, const core::vector3df& gravity,
                                              core::triangle3df& triout, bool& outFalling);
    core::vector3df collideWithWorld(s32 recursionDepth, SCollisionData& colData, core::vector3df pos,
                                     core::vector3df vel);
    static void testTriangleIntersection(SCollisionData& colData, const core::triangle3df& triangle);
    // Fills the buffer from a selector query and gives the number written,
    // never more than the buffer holds.
    template <class Query>
    u32 fetchTriangles(ITriangleSelector* selector, const Query& query);

    ISceneManager* Manager;
    video::IVideoDriver* Driver;
    // Reused by every query; only grows.
    core::array<core::triangle3df> Triangles;
};

} // namespace scene
} // namespace vuz
