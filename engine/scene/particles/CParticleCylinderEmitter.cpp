/*
 * Places new particles around an axis that starts at Center and runs along Normal, either at a
 * drawn distance from it or, with OutlineOnly, at a fixed one. The base emitter handles the
 * remaining particle settings, and its rule is saved and loaded after the shape.
 */
#include "scene/particles/CParticleCylinderEmitter.h"

#include "scene/NodeAttributeReader.h"

#include "core/os.h"

namespace vuz {
namespace scene {

CParticleCylinderEmitter::CParticleCylinderEmitter(const core::vector3df& center, f32 radius,
                                                   const core::vector3df& normal, f32 length, bool outlineOnly,
                                                   const core::vector3df& direction, u32 minParticlesPerSecond,
                                                   u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                                   const video::SColor& maxStartColor, u32 lifeTimeMin,
                                                   u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                           lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Center(center), Normal(normal), Radius(radius), Length(length), OutlineOnly(outlineOnly)
{
}

// The offset (r, 0, r) is turned, so a particle lies r * sqrt(2) from the
// axis, and the disc stays horizontal whatever the axis: kept as designed.
s32 CParticleCylinderEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    return emitPlaced(now, timeSinceLastCall, outArray, [this]() {
        // The draw is made in thousandths and scaled back, so Radius 2 asks for a remainder of
        // 2000. OutlineOnly skips this draw, which shifts the random sequence for what follows.
        const f32 r = OutlineOnly ? Radius : particle_emission::randomRemainder(Radius * 1000.0f) * 0.001f;
        core::vector3df offset(r, 0.0f, r);
        // Whole degrees from 0 to 359. The turn comes before Center is added, so it acts on the
        // offset alone.
        particle_emission::turnXZ(offset, static_cast<f64>(os::Randomizer::rand() % 360));
        const f32 along = particle_emission::randomRemainder(Length * 1000.0f) * 0.001f;
        // Normal is used at its given length: with Normal (0, 2, 0), an along of 3 moves the
        // particle 6 units.
        return Center + offset + Normal * along;
    });
}

void CParticleCylinderEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addVector3d("Center", Center, false);
    out->addVector3d("Normal", Normal, false);
    out->addFloat("Radius", Radius, false);
    out->addFloat("Length", Length, false);
    out->addBool("OutlineOnly", OutlineOnly, false);
    serializeRule(out);
}

s32 CParticleCylinderEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    // Names missing from the list leave the current values in place.
    const NodeAttributeReader read(in);
    read.readVector("Center", Center);
    read.readVector("Normal", Normal);
    read.readFloat("Radius", Radius);
    read.readFloat("Length", Length);
    read.readBool("OutlineOnly", OutlineOnly);
    return deserializeRule(in);
}

} // namespace scene
} // namespace vuz
