/*
 * Sets the spin angle of every particle afresh in each step, from the particle's age and a period
 * of its own. No angle is carried over between steps, so a changed spin time shows at once. The
 * node calls affect after it has added new particles and turns the quads by the angle when it
 * renders.
 */
#include "scene/particles/CParticleSpinAffector.h"

#include "io/IAttributes.h"
#include "scene/particles/ParticleAffectorHelpers.h"

namespace vuz {
namespace scene {

namespace {

// Float to unsigned by truncation; what has no u32 value gives 0.
u32 spinTimeFromFloat(f32 time)
{
    // NaN fails both comparisons and so gives 0 as well. The upper bound is 2^32, the first value
    // too large for the cast.
    return time >= 0.0f && time < 4294967296.0f ? static_cast<u32>(time) : 0;
}

} // namespace

CParticleSpinAffector::CParticleSpinAffector(u32 spinTime, f32 variation)
    : SpinTime(spinTime ? spinTime : 1000), Variation(variation)
{}

void CParticleSpinAffector::setSpinTime(f32 time) { SpinTime = spinTimeFromFloat(time); }

void CParticleSpinAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!getEnabled() || count == 0)
        return;
    const f32 spinTime = static_cast<f32>(SpinTime);
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particles[i];
        // The variation is drawn once, in the step whose time equals the particle's start time,
        // and then stays with the particle.
        if (p.startTime == now)
            p.spinVariation = drawParticleVariation(Variation);
        p.spinAngle = 0.0f;
        // The variation is a percentage taken off: a spin time of 1000 with a variation of 20
        // gives 1000 - 200 = 800.
        const f32 periodF = spinTime + (spinTime * p.spinVariation) / -100.0f;
        // Written as a negation so that NaN is skipped too. The lower bound keeps the remainder
        // below from dividing by 0, the upper one keeps the cast within s32. Skipped particles
        // stay at angle 0.
        if (!(periodF >= 1.0f && periodF < 2147483648.0f))
            continue;
        const s32 period = static_cast<s32>(periodF);
        const s32 age = static_cast<s32>(now - p.startTime);
        // Half the angle, in radians; the next line doubles it. Age 1250 with period 1000 leaves
        // 250, so 0.25 * pi here and a quarter turn in the end.
        p.spinAngle = (static_cast<f32>(age % period) / static_cast<f32>(period)) * 3.1415927f;
        p.spinAngle *= 2.0f;
    }
}

void CParticleSpinAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addFloat("SpinTime", static_cast<f32>(SpinTime), false);
    out->addFloat("Variation", Variation, false);
}

s32 CParticleSpinAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions*)
{
    static const c8* const names[] = {"SpinTime", "Variation"};
    // SpinTime is an integer and the reader fills floats, so the value goes through a local that
    // starts from the current one.
    f32 spinTime = static_cast<f32>(SpinTime);
    f32* const fields[] = {&spinTime, &Variation};
    const s32 next = readParticleAttributeFloats(in, startIndex, names, fields, 2);
    SpinTime = spinTimeFromFloat(spinTime);
    return next;
}

} // namespace scene
} // namespace vuz
