#pragma once

#include "core/SColor.h"
#include "core/vector3d.h"

namespace vuz {
namespace video {

enum E_LIGHT_TYPE : s32 {
    ELT_POINT = 0,
    ELT_SPOT = 1,
    ELT_DIRECTIONAL = 2,
};

// One dynamic light as the GL driver programs it into a GL light; the driver
// base only copies and counts these records.
struct SLight
{
    SLight()
        : AmbientColor(0.0f, 0.0f, 0.0f), DiffuseColor(1.0f, 1.0f, 1.0f), SpecularColor(1.0f, 1.0f, 1.0f),
          Attenuation(1.0f, 0.0f, 0.0f), OuterCone(45.0f), Falloff(2.0f), Position(0.0f, 0.0f, 0.0f),
          Direction(0.0f, 0.0f, 1.0f), LightType(ELT_POINT)
    {
    }

    SColorf AmbientColor;
    SColorf DiffuseColor;
    SColorf SpecularColor;

    // Constant, linear and quadratic attenuation.
    core::vector3df Attenuation;

    // Spot lights: the cone's half angle in degrees and the exponent of the
    // fall-off towards its edge.
    f32 OuterCone;
    f32 Falloff;

    core::vector3df Position;
    // Spot and directional lights.
    core::vector3df Direction;

    E_LIGHT_TYPE LightType;
};

} // namespace video
} // namespace vuz
