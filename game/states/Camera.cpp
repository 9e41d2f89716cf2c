#include "states/Camera.h"

#include "common/draw2d/Graphics.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

namespace {

// 1 before the 2D renderer exists.
float WorldScale()
{
    Graphics* graphics = Root::GetSingleton()->m_graphics;
    return graphics ? graphics->GetWorldScale() : 1.0f;
}

} // namespace

int Camera::GetCameraWidth() const
{
    return vuz::core::truncateSaturated<int>(static_cast<float>(CAMERA_WIDTH) / WorldScale());
}

int Camera::GetCameraHeight() const
{
    return vuz::core::truncateSaturated<int>(static_cast<float>(CAMERA_HEIGHT) / WorldScale());
}
