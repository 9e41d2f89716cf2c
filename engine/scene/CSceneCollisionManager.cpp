#include "scene/CSceneCollisionManager.h"

#include "scene/ICameraSceneNode.h"
#include "scene/ISceneManager.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

namespace {
core::vector3df farCorner(const SViewFrustum& frustum, SViewFrustum::VFPLANES a, SViewFrustum::VFPLANES b)
{
    core::vector3df point(0.0f, 0.0f, 0.0f);
    frustum.planes[SViewFrustum::VF_FAR_PLANE].getIntersectionWithPlanes(frustum.planes[a], frustum.planes[b], point);
    return point;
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
    if (screen.Width <= 0 || screen.Height <= 0)
        return core::line3df(0, 0, 0, 0, 0, 0);

    const f32 dx = static_cast<f32>(pos.X) / static_cast<f32>(screen.Width);
    const f32 dy = static_cast<f32>(pos.Y) / static_cast<f32>(screen.Height);
    core::line3df ray;
    ray.start = frustum.cameraPosition;
    ray.end = leftUp + (rightUp - leftUp) * dx + (leftDown - leftUp) * dy;
    return ray;
}

} // namespace scene
} // namespace vuz
