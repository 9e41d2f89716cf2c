/*
 * Sets particle sizes from age and time left. The variation is drawn once, at birth, and stored in
 * the particle, so that its size does not flicker; the size itself is worked out afresh in each
 * step.
 */
#include "scene/particles/CParticleSizeAffector.h"

#include "io/IAttributes.h"
#include "scene/particles/ParticleAffectorHelpers.h"

namespace vuz {
namespace scene {

CParticleSizeAffector::CParticleSizeAffector(f32 targetSize, f32 variation, u32 growForTime, u32 fadeForTime)
    : TargetSize(targetSize), Variation(variation), GrowForTime(static_cast<f32>(growForTime)),
      FadeForTime(static_cast<f32>(fadeForTime))
{}

void CParticleSizeAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!getEnabled() || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particles[i];
        // Born in this very step: the node runs affectors with the emitter's time.
        if (p.startTime == now)
            p.sizeVariation = drawParticleVariation(Variation);
        // The variation is a percentage taken off: a TargetSize of 10 with a sizeVariation of 20
        // gives 10 - 2 = 8.
        const f32 base = TargetSize + (TargetSize * p.sizeVariation) / -100.0f;
        p.size = base;
        // Zero turns growing off and keeps the division below away from 0.
        if (GrowForTime > 0.0f) {
            const f32 age = static_cast<f32>(now - p.startTime);
            if (GrowForTime > age)
                p.size = base * (age / GrowForTime);
        }
        // Where both windows overlap, fading replaces the grown size instead of scaling it: with a
        // base of 8, half grown is 4, but 150 of 200 ms left gives 6.
        if (FadeForTime > 0.0f) {
            const f32 left = static_cast<f32>(p.endTime - now);
            if (FadeForTime > left)
                p.size = base * (left / FadeForTime);
        }
    }
}

void CParticleSizeAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addFloat("TargetSize", TargetSize, false);
    out->addFloat("Variation", Variation, false);
    out->addFloat("GrowForTime", GrowForTime, false);
    out->addFloat("FadeForTime", FadeForTime, false);
}

s32 CParticleSizeAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    static const c8* const names[] = {"TargetSize", "Variation", "GrowForTime", "FadeForTime"};
    // Must keep the order of names, since a value read under one name goes to the field at the
    // same place.
    f32* const fields[] = {&TargetSize, &Variation, &GrowForTime, &FadeForTime};
    return readParticleAttributeFloats(in, startIndex, names, fields, 4);
}

} // namespace scene
} // namespace vuz
