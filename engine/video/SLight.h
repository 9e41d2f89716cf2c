#pragma once

#include "core/SColor.h"
#include "core/matrix4.h"
#include "core/vector3d.h"

namespace vuz {
namespace video {

enum E_LIGHT_TYPE : s32 {
    ELT_POINT = 0,
    ELT_SPOT = 1,
    ELT_DIRECTIONAL = 2,
    ELT_AMBIENT = 3,
};

// Names of the light types in value order, for enumeration attributes.
inline const c8* const LightTypeNames[] = {"Point", "Spot", "Directional", "Ambient", nullptr};

// One dynamic light as the GL driver programs it into a GL light; the driver
// base only copies and counts these records.
struct SLight
{
    SLight()
        : AmbientColor(0.0f, 0.0f, 0.0f), DiffuseColor(1.0f, 1.0f, 1.0f), SpecularColor(1.0f, 1.0f, 1.0f),
          Attenuation(1.0f, 0.0f, 0.0f), Radius(100.0f), OuterCone(45.0f), InnerCone(0.0f), Falloff(2.0f),
          Position(0.0f, 0.0f, 0.0f), Direction(0.0f, 0.0f, 1.0f), LightType(ELT_POINT), CastShadows(true)
    {
    }

    SColorf AmbientColor;
    SColorf DiffuseColor;
    SColorf SpecularColor;

    // Constant, linear and quadratic attenuation.
    core::vector3df Attenuation;

    // Reach of the light; shadow volumes are cast only within twice of it.
    f32 Radius;
    // Spot lights: the cones' half angles in degrees and the exponent of the
    // fall-off towards the outer edge.
    f32 OuterCone;
    f32 InnerCone;
    f32 Falloff;

    // The light node's absolute transformation.
    core::matrix4 Transformation;

    core::vector3df Position;
    // Spot and directional lights.
    core::vector3df Direction;

    E_LIGHT_TYPE LightType;
    bool CastShadows;
};

} // namespace video
} // namespace vuz
