/*
 * Converts between screen pixels and world space for one camera. One direction stretches a ray
 * from the camera to the far plane of its view; the other projects a point through the camera's
 * matrices into the viewport. A null camera means the manager's active one, and without a camera
 * or driver each gives a fixed answer: a ray of zero length, or a point far off the screen.
 */
#include "scene/CSceneCollisionManager.h"

#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

#include <algorithm>
#include <cmath>

namespace vuz {
namespace scene {

namespace {
core::vector3df farCorner(const SViewFrustum& frustum, SViewFrustum::VFPLANES a, SViewFrustum::VFPLANES b)
{
    core::vector3df point(0.0f, 0.0f, 0.0f);
    frustum.planes[SViewFrustum::VF_FAR_PLANE].getIntersectionWithPlanes(frustum.planes[a], frustum.planes[b], point);
    return point;
}

// Rounds a projected offset from the viewport's middle. Points far off
// screen are held at a billion pixels, so that adding the half viewport
// cannot overflow.
s32 roundedPixel(f32 value)
{
    const f32 limit = 1e9f;
    // Halves round upward: 2.5 becomes 3 and -2.5 becomes -2.
    return static_cast<s32>(std::min(limit, std::max(-limit, std::floor(0.5f + value))));
}
} // namespace

CSceneCollisionManager::CSceneCollisionManager(ISceneManager* manager, video::IVideoDriver* driver)
    : Manager(manager), Driver(driver)
{}

core::line3df CSceneCollisionManager::getRayFromScreenCoordinates(core::position2d<s32> pos, ICameraSceneNode* camera)
{
    if (!camera && Manager)
        camera = Manager->getActiveCamera();
    if (!camera || !Driver)
        return core::line3df(0, 0, 0, 0, 0, 0);

    const SViewFrustum& frustum = *camera->getViewFrustum();
    const core::vector3df leftUp = farCorner(frustum, SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_LEFT_PLANE);
    const core::vector3df rightUp = farCorner(frustum, SViewFrustum::VF_TOP_PLANE, SViewFrustum::VF_RIGHT_PLANE);
    const core::vector3df leftDown = farCorner(frustum, SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_LEFT_PLANE);
    const core::dimension2d<s32>& screen = Driver->getCurrentRenderTargetSize();
    // Both sizes are divisors below, so an empty target has to leave here.
    if (screen.Width <= 0 || screen.Height <= 0)
        return core::line3df(0, 0, 0, 0, 0, 0);

    const f32 dx = static_cast<f32>(pos.X) / static_cast<f32>(screen.Width);
    const f32 dy = static_cast<f32>(pos.Y) / static_cast<f32>(screen.Height);
    core::line3df ray;
    ray.start = frustum.cameraPosition;
    // The fractions slide along the top and left edges of the far plane. On an 800 by 600 target,
    // pixel (400, 150) gives 0.5 and 0.25: half way across and a quarter down.
    ray.end = leftUp + (rightUp - leftUp) * dx + (leftDown - leftUp) * dy;
    return ray;
}

core::position2d<s32> CSceneCollisionManager::getScreenCoordinatesFrom3DPosition(core::vector3df pos,
                                                                                 ICameraSceneNode* camera)
{
    const core::position2d<s32> nowhere(-1000, -1000);
    if (!Manager || !Driver)
        return nowhere;
    if (!camera)
        camera = Manager->getActiveCamera();
    if (!camera)
        return nowhere;

    const core::matrix4 m = camera->getProjectionMatrix() * camera->getViewMatrix();
    const f32 w = pos.X * m[3] + pos.Y * m[7] + pos.Z * m[11] + m[15];
    // Negative w lies behind the camera; dividing by it would mirror the point back into view.
    if (w < 0.0f)
        return core::position2d<s32>(-10000, -10000);

    const f32 f = w == 0.0f ? 1.0f : 1.0f / w;
    const core::rect<s32>& viewport = Driver->getViewPort();
    const s32 halfWidth = viewport.getWidth() / 2;
    const s32 halfHeight = viewport.getHeight() / 2;
    const f32 clipX = pos.X * m[0] + pos.Y * m[4] + pos.Z * m[8] + m[12];
    const f32 clipY = pos.X * m[1] + pos.Y * m[5] + pos.Z * m[9] + m[13];
    s32 x = halfWidth + roundedPixel(f * (static_cast<f32>(halfWidth) * clipX));
    // Rows count downward while clip space counts upward, hence the minus. With half height 300
    // and a divided y of 0.5 the row is 300 - 150 = 150.
    s32 y = halfHeight - roundedPixel(static_cast<f32>(halfHeight) * (f * clipY));
    Driver->Orientation3D_Internal2ScreenPos(x, y);
    return core::position2d<s32>(x, y);
}

} // namespace scene
} // namespace vuz
