#pragma once

// Recomputes what emitters make: replays the engine's generator from its
// start and applies the emission rule's formulas in their order of draws.

#include "core/SColor.h"
#include "core/os.h"
#include "core/vector3d.h"
#include "scene/particles/SParticle.h"

#include <gtest/gtest.h>

#include <cmath>

namespace test {

class ParticleDraws
{
public:
    // Restarts the engine's one generator: recompute only after the emitter
    // under test has drawn.
    ParticleDraws() { vuz::os::Randomizer::reset(); }

    void skip(vuz::u32 count)
    {
        for (vuz::u32 i = 0; i < count; ++i)
            next();
    }

    vuz::u32 next() { return static_cast<vuz::u32>(vuz::os::Randomizer::rand()); }

    // One draw modulo k as floats.
    vuz::f32 remainder(vuz::f32 k) { return std::fmod(static_cast<vuz::f32>(next()), k); }

    // The particles due after elapsed ms at a rate drawn between the bounds.
    vuz::u32 amount(vuz::u32 elapsed, vuz::u32 minRate, vuz::u32 maxRate)
    {
        vuz::f32 rate = static_cast<vuz::f32>(minRate);
        if (maxRate != minRate)
            rate += static_cast<vuz::f32>(next() % (maxRate - minRate));
        const vuz::f32 interval = 1000.0f / rate;
        if (!(static_cast<vuz::f32>(elapsed) > interval))
            return 0;
        const vuz::u32 due = static_cast<vuz::u32>(static_cast<vuz::f32>(elapsed) / interval + 0.5f);
        return due < 2 * maxRate ? due : 2 * maxRate;
    }

    // Turns in the XY, YZ and XZ planes by degrees.
    static vuz::core::vector3df turnXY(const vuz::core::vector3df& v, double degrees)
    {
        vuz::f32 s, c;
        sineCosine(degrees, s, c);
        return vuz::core::vector3df(v.X * c - v.Y * s, v.X * s + v.Y * c, v.Z);
    }
    static vuz::core::vector3df turnYZ(const vuz::core::vector3df& v, double degrees)
    {
        vuz::f32 s, c;
        sineCosine(degrees, s, c);
        return vuz::core::vector3df(v.X, v.Y * c - v.Z * s, v.Y * s + v.Z * c);
    }
    static vuz::core::vector3df turnXZ(const vuz::core::vector3df& v, double degrees)
    {
        vuz::f32 s, c;
        sineCosine(degrees, s, c);
        return vuz::core::vector3df(v.X * c - v.Z * s, v.Y, v.X * s + v.Z * c);
    }

    vuz::core::vector3df spread(vuz::core::vector3df v, vuz::s32 maxAngle)
    {
        if (maxAngle == 0)
            return v;
        v = turnXY(v, angle(maxAngle));
        v = turnYZ(v, angle(maxAngle));
        return turnXZ(v, angle(maxAngle));
    }

    vuz::u32 endTime(vuz::u32 now, vuz::u32 minLife, vuz::u32 maxLife)
    {
        return minLife == maxLife ? now + maxLife : now + minLife + next() % (maxLife - minLife);
    }

    vuz::video::SColor color(vuz::video::SColor minColor, vuz::video::SColor maxColor)
    {
        const vuz::f32 d = static_cast<vuz::f32>((next() % 100) / 100.0);
        return minColor.getInterpolated(maxColor, d);
    }

private:
    vuz::s32 angle(vuz::s32 maxAngle) { return static_cast<vuz::s32>(next()) % (2 * maxAngle) - maxAngle; }

    static void sineCosine(double degrees, vuz::f32& s, vuz::f32& c)
    {
        const double radians = degrees * 0.017453292519943295;
        s = static_cast<vuz::f32>(std::sin(radians));
        c = static_cast<vuz::f32>(std::cos(radians));
    }
};

inline void expectNearVector(const vuz::core::vector3df& expected, const vuz::core::vector3df& actual,
                             const char* what)
{
    EXPECT_NEAR(expected.X, actual.X, 1e-4f) << what;
    EXPECT_NEAR(expected.Y, actual.Y, 1e-4f) << what;
    EXPECT_NEAR(expected.Z, actual.Z, 1e-4f) << what;
}

} // namespace test
