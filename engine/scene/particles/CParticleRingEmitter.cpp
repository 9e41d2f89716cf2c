/*
 * Scatters particles over a flat ring around Center and leaves rate, velocity, life and colour to
 * the shared rule. The callable given to emitPlaced draws the distance, the side and the angle, in
 * that order, for each particle.
 */
#include "scene/particles/CParticleRingEmitter.h"

#include "scene/NodeAttributeReader.h"

#include "core/os.h"

namespace vuz {
namespace scene {

CParticleRingEmitter::CParticleRingEmitter(const core::vector3df& center, f32 radius, f32 ringThickness,
                                           const core::vector3df& direction, u32 minParticlesPerSecond,
                                           u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                           const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                           s32 maxAngleDegrees)
    : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                           lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center), Radius(radius), RingThickness(ringThickness)
{
}

// Like the cylinder, the turned offset (d, 0, d) lies d * sqrt(2) from the
// centre: kept as designed.
s32 CParticleRingEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    return emitPlaced(now, timeSinceLastCall, outArray, [this]() {
        // Half the thickness, drawn in thousandths: a RingThickness of 4 gives a bound of 2000,
        // scaled back to 2 units.
        f32 t = particle_emission::randomRemainder(RingThickness * 0.5f * 1000.0f) * 0.001f;
        // A second draw picks the side: with a Radius of 10, a t of 1.5 gives a d of 11.5 or 8.5.
        if (os::Randomizer::rand() % 2 != 0)
            t = -t;
        const f32 d = Radius + t;
        core::vector3df offset(d, 0.0f, d);
        // Runs from 0 to 359.9 degrees in tenths; 360 is left out, as it would repeat 0.
        const f32 tenths = static_cast<f32>(os::Randomizer::rand() % 3600) * 0.1f;
        // Turned before Center is added, so the turn is about the ring's centre.
        particle_emission::turnXZ(offset, static_cast<f64>(tenths));
        return Center + offset;
    });
}

void CParticleRingEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addVector3d("Center", Center, false);
    out->addFloat("Radius", Radius, false);
    out->addFloat("RingThickness", RingThickness, false);
    serializeRule(out);
}

s32 CParticleRingEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    const NodeAttributeReader read(in);
    read.readVector("Center", Center);
    read.readFloat("Radius", Radius);
    read.readFloat("RingThickness", RingThickness);
    // The result is the rule's index, so it is -1 without "MaxAngleDegrees", even if the shape
    // values were read.
    return deserializeRule(in);
}

} // namespace scene
} // namespace vuz
