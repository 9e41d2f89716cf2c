/*
 * Fades particles towards a target colour as their end time nears. Each step works from the stored
 * start colour and the time left, so the result does not build up from step to step and startColor
 * must stay unchanged.
 */
#include "scene/particles/CParticleFadeOutAffector.h"

#include "io/IAttributes.h"
#include "scene/particles/ParticleAffectorHelpers.h"

namespace vuz {
namespace scene {

CParticleFadeOutAffector::CParticleFadeOutAffector(const video::SColor& targetColor, u32 fadeOutTime)
    : TargetColor(targetColor), FadeOutTime(fadeOutTime ? static_cast<f32>(fadeOutTime) : 1.0f)
{}

void CParticleFadeOutAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!getEnabled() || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particles[i];
        const f32 left = static_cast<f32>(p.endTime - now);
        // With a fade time of 1000 and 250 ms left the ratio is 0.25: a quarter start colour,
        // three quarters target. As the time left is never negative, a fade time of 0 fails this
        // test and never divides.
        if (left < FadeOutTime)
            p.color = p.startColor.getInterpolated(TargetColor, left / FadeOutTime);
    }
}

void CParticleFadeOutAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addColor("TargetColor", TargetColor, false);
    out->addFloat("FadeOutTime", FadeOutTime, false);
}

s32 CParticleFadeOutAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
    static const c8* const names[] = {"TargetColor", "FadeOutTime"};
    return readParticleAttributes(in, startIndex, names, 2, [&](u32 k, s32 index) {
        if (k == 0)
            TargetColor = in->getAttributeAsColor(index);
        else
            FadeOutTime = in->getAttributeAsFloat(index);
    });
}

} // namespace scene
} // namespace vuz
