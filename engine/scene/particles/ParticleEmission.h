#pragma once

#include "core/SColor.h"
#include "core/vector3d.h"

namespace vuz {
namespace scene {
namespace particle_emission {

// Every random number below is one call of os::Randomizer::rand(); the order
// of the calls is part of each emitter's contract.

// Adds the elapsed time to time and draws this call's rate. The number of
// particles due (at most twice the maximum rate; time back to 0), or -1 while
// the interval has not passed (time kept). A minimum rate above the maximum
// counts as the maximum.
s32 particlesDue(u32& time, u32 timeSinceLastCall, u32 minPerSecond, u32 maxPerSecond);

// One rand taken modulo k as floats; 0 when k is 0, so a flat shape still
// draws its number and keeps the sequence of the others.
f32 randomRemainder(f32 k);

// Turns v about the origin in one plane by an angle in degrees: radians,
// sine and cosine in double precision, the products in float.
void turnXY(core::vector3df& v, f64 degrees);
void turnYZ(core::vector3df& v, f64 degrees);
void turnXZ(core::vector3df& v, f64 degrees);

// Turns v in the XY, the YZ and then the XZ plane, each by its own whole
// number of degrees in [-maxAngleDegrees, maxAngleDegrees); nothing for 0.
void spread(core::vector3df& v, s32 maxAngleDegrees);

// now + a life between the bounds; no rand when they are equal. A maximum
// below the minimum counts as the minimum.
u32 drawEndTime(u32 now, u32 minLifeTime, u32 maxLifeTime);

// A colour between the bounds, in hundredths from the maximum.
video::SColor drawStartColor(const video::SColor& minColor, const video::SColor& maxColor);

} // namespace particle_emission
} // namespace scene
} // namespace vuz
