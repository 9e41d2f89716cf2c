#pragma once

#include "core/SColor.h"
#include "core/vector3d.h"

namespace vuz {
namespace scene {

// One particle. Emitters fill everything but the size and spin fields,
// which the size and spin affectors own.
struct SParticle
{
    // Node-local units, or world units when the node's particles are global.
    core::vector3df position;
    // Units per millisecond.
    core::vector3df velocity;
    // Milliseconds: the time handed to the emitter call that made it.
    u32 startTime;
    u32 endTime;
    video::SColor color;
    video::SColor startColor;
    core::vector3df startVelocity;
    // Edge length of the particle's quad.
    f32 size;
    // Percent, drawn once in the step the particle is born.
    f32 sizeVariation;
    // Radians in [0, 2 pi).
    f32 spinAngle;
    // Percent of the spin time, drawn once in the step the particle is born.
    f32 spinVariation;
};

} // namespace scene
} // namespace vuz
