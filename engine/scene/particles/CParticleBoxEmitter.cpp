/*
 * Draws each new particle's position inside an axis-aligned box and leaves rate, colour and
 * lifetime to the base emitter. The box is saved as half extent and centre, and rebuilt from these
 * on loading.
 */
#include "scene/particles/CParticleBoxEmitter.h"

#include "scene/NodeAttributeReader.h"

namespace vuz {
namespace scene {

CParticleBoxEmitter::CParticleBoxEmitter(const core::aabbox3df& box, const core::vector3df& direction,
                                         u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                         const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                         u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleEmitterBase(direction, minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                           lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Box(box)
{
}

s32 CParticleBoxEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    const core::vector3df lo = Box.MinEdge;
    const core::vector3df extent = Box.MaxEdge - Box.MinEdge;
    return emitPlaced(now, timeSinceLastCall, outArray, [&lo, &extent]() {
        // Separate statements fix the order of the random draws as x, y, z; as constructor
        // arguments their order would be unspecified in C++.
        const f32 x = lo.X + particle_emission::randomRemainder(extent.X);
        const f32 y = lo.Y + particle_emission::randomRemainder(extent.Y);
        const f32 z = lo.Z + particle_emission::randomRemainder(extent.Z);
        return core::vector3df(x, y, z);
    });
}

void CParticleBoxEmitter::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    // X from 2 to 6 is stored as half extent 2 and centre 4, and loading gives back 4 - 2 and 4 +
    // 2.
    out->addVector3d("Box", (Box.MaxEdge - Box.MinEdge) * 0.5f, false);
    out->addVector3d("Center", Box.getCenter(), false);
    serializeRule(out);
}

s32 CParticleBoxEmitter::deserializeAttributes(s32, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    // Each half must end up positive so that MinEdge stays below MaxEdge: a half of 0 or -3
    // becomes 1, which makes that side 2 units long.
    core::vector3df half = in->getAttributeAsVector3d("Box");
    // Not-a-number is repaired like a flat side.
    if (!(half.X > 0.0f))
        half.X = 1.0f;
    if (!(half.Y > 0.0f))
        half.Y = 1.0f;
    if (!(half.Z > 0.0f))
        half.Z = 1.0f;
    core::vector3df center(0.0f, 0.0f, 0.0f);
    NodeAttributeReader(in).readVector("Center", center);
    Box.MinEdge = center - half;
    Box.MaxEdge = center + half;
    return deserializeRule(in);
}

} // namespace scene
} // namespace vuz
