/*
 * Emits a single particle from storage inside the emitter, using the shared rule for timing, start
 * values and attributes. The caller gets a pointer to that one member, so the next emission
 * overwrites what it points to.
 */
#include "scene/particles/CParticlePointEmitter.h"

namespace vuz {
namespace scene {

CParticlePointEmitter::CParticlePointEmitter(const core::vector3df& direction, u32 minParticlesPerSecond,
                                             u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                             const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                             s32 maxAngleDegrees)
    : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                           lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Particle()
{
}

s32 CParticlePointEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    // Only the sign counts here: an amount of 5 still yields one particle.
    if (particle_emission::particlesDue(Time, timeSinceLastCall, MinParticlesPerSecond, MaxParticlesPerSecond) < 0)
        return 0;
    // Leaves the position alone, which is why the constructor must value-initialise Particle.
    completeParticle(Particle, now, Direction);
    outArray = &Particle;
    return 1;
}

void CParticlePointEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    serializeRule(out);
}

s32 CParticlePointEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    return deserializeRule(in);
}

} // namespace scene
} // namespace vuz
