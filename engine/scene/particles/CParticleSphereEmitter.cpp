/*
 * Places new particles around a centre point and hands the rest of the emission to the base class.
 * Each call to emitt passes a placement callback to emitPlaced, which gets its positions from
 * Center and Radius as they stand at that moment. The same two fields are saved and read back by
 * name, followed by the rule the base class keeps.
 */
#include "scene/particles/CParticleSphereEmitter.h"

#include "scene/NodeAttributeReader.h"

#include "core/os.h"

namespace vuz {
namespace scene {

CParticleSphereEmitter::CParticleSphereEmitter(const core::vector3df& center, f32 radius,
                                               const core::vector3df& direction, u32 minParticlesPerSecond,
                                               u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                               const video::SColor& maxStartColor, u32 lifeTimeMin,
                                               u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                           lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center), Radius(radius)
{
}

// The offset (d, d, d) is turned, so a particle lies d * sqrt(3) from the
// centre: kept as designed.
s32 CParticleSphereEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    return emitPlaced(now, timeSinceLastCall, outArray, [this]() {
        // Scaling by 1000 before the draw and by 0.001 after it keeps thousandths of a unit: a
        // radius of 2.5 is drawn from as 2500.
        const f32 d = particle_emission::randomRemainder(Radius * 1000.0f) * 0.001f;
        core::vector3df offset(d, d, d);
        // Each turn works on the result of the one before, by a whole number of degrees from 0 to
        // 359. Turning changes the direction of the offset, not its length.
        particle_emission::turnXY(offset, static_cast<f64>(os::Randomizer::rand() % 360));
        particle_emission::turnYZ(offset, static_cast<f64>(os::Randomizer::rand() % 360));
        particle_emission::turnXZ(offset, static_cast<f64>(os::Randomizer::rand() % 360));
        return Center + offset;
    });
}

void CParticleSphereEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addVector3d("Center", Center, false);
    out->addFloat("Radius", Radius, false);
    serializeRule(out);
}

s32 CParticleSphereEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    const NodeAttributeReader read(in);
    read.readVector("Center", Center);
    read.readFloat("Radius", Radius);
    // The caller takes this result as the index of the last attribute read and goes on behind it.
    return deserializeRule(in);
}

} // namespace scene
} // namespace vuz
