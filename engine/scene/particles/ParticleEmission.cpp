#include "scene/particles/ParticleEmission.h"

#include "core/os.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vuz {
namespace scene {
namespace particle_emission {

namespace {

const f64 EMISSION_DEGTORAD = 0.017453292519943295;

u32 emissionUnsignedRand() { return static_cast<u32>(os::Randomizer::rand()); }

// The sine and cosine of an angle in degrees, rounded to float.
void emissionSineCosine(f64 degrees, f32& s, f32& c)
{
    const f64 radians = degrees * EMISSION_DEGTORAD;
    s = static_cast<f32>(std::sin(radians));
    c = static_cast<f32>(std::cos(radians));
}

// Turns (a, b) as the x and y of a plane.
void emissionTurnPair(f32& a, f32& b, f64 degrees)
{
    f32 s, c;
    emissionSineCosine(degrees, s, c);
    const f32 turnedA = a * c - b * s;
    b = a * s + b * c;
    a = turnedA;
}

// Whole degrees in [-maxAngleDegrees, maxAngleDegrees), taken in 64 bits so
// that no maximum overflows the doubled range.
f64 emissionSpreadAngle(s32 maxAngleDegrees)
{
    const s64 range = 2 * static_cast<s64>(maxAngleDegrees);
    return static_cast<f64>(static_cast<s64>(os::Randomizer::rand()) % range - maxAngleDegrees);
}

} // namespace

s32 particlesDue(u32& time, u32 timeSinceLastCall, u32 minPerSecond, u32 maxPerSecond)
{
    time += timeSinceLastCall;

    const u32 lowest = std::min(minPerSecond, maxPerSecond);
    f32 rate = static_cast<f32>(lowest);
    if (maxPerSecond != lowest)
        rate += static_cast<f32>(emissionUnsignedRand() % (maxPerSecond - lowest));

    const f32 interval = 1000.0f / rate;
    const f32 elapsed = static_cast<f32>(time);
    if (!(elapsed > interval))
        return -1;

    time = 0;
    // Capped before the conversion: a huge rate must not overflow the count.
    const f64 cap = std::min(2.0 * static_cast<f64>(maxPerSecond),
                             static_cast<f64>(std::numeric_limits<s32>::max()));
    return static_cast<s32>(std::min(static_cast<f64>(static_cast<f32>(elapsed / interval + 0.5f)), cap));
}

f32 randomRemainder(f32 k)
{
    const f32 r = std::fmod(static_cast<f32>(os::Randomizer::rand()), k);
    return std::isnan(r) ? 0.0f : r;
}

void turnXY(core::vector3df& v, f64 degrees) { emissionTurnPair(v.X, v.Y, degrees); }

void turnYZ(core::vector3df& v, f64 degrees) { emissionTurnPair(v.Y, v.Z, degrees); }

void turnXZ(core::vector3df& v, f64 degrees) { emissionTurnPair(v.X, v.Z, degrees); }

void spread(core::vector3df& v, s32 maxAngleDegrees)
{
    if (maxAngleDegrees == 0)
        return;
    turnXY(v, emissionSpreadAngle(maxAngleDegrees));
    turnYZ(v, emissionSpreadAngle(maxAngleDegrees));
    turnXZ(v, emissionSpreadAngle(maxAngleDegrees));
}

u32 drawEndTime(u32 now, u32 minLifeTime, u32 maxLifeTime)
{
    const u32 longest = std::max(minLifeTime, maxLifeTime);
    if (longest == minLifeTime)
        return now + longest;
    return now + minLifeTime + emissionUnsignedRand() % (longest - minLifeTime);
}

video::SColor drawStartColor(const video::SColor& minColor, const video::SColor& maxColor)
{
    const f32 d = static_cast<f32>(static_cast<f64>(os::Randomizer::rand() % 100) / 100.0);
    return minColor.getInterpolated(maxColor, d);
}

} // namespace particle_emission
} // namespace scene
} // namespace vuz
