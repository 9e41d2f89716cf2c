/*
 * Blends each particle's velocity from its start velocity to Gravity according to its age. The
 * velocity is rebuilt from startVelocity each time, so the step length does not matter, and
 * whatever an earlier affector wrote to velocity is replaced.
 */
#include "scene/particles/CParticleGravityAffector.h"

#include "io/IAttributes.h"
#include "scene/particles/ParticleAffectorHelpers.h"

namespace vuz {
namespace scene {

CParticleGravityAffector::CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost)
    : TimeForceLost(static_cast<f32>(timeForceLost)), Gravity(gravity)
{}

void CParticleGravityAffector::affect(u32 now, SParticle* particles, u32 count)
{
    if (!getEnabled() || count == 0)
        return;
    for (u32 i = 0; i < count; ++i) {
        SParticle& p = particles[i];
        // A time of 0 (or less) means the force is lost at once; the ratio
        // would be infinite or undefined.
        f32 d = 1.0f;
        if (TimeForceLost > 0.0f) {
            // At an age of 250 ms with a TimeForceLost of 1000, d is 0.25: the velocity is three
            // quarters start velocity and one quarter Gravity.
            d = static_cast<f32>(now - p.startTime) / TimeForceLost;
            // Older particles stay at 1 and keep exactly Gravity; beyond 1 the blend would
            // overshoot it.
            if (d > 1.0f)
                d = 1.0f;
            else if (d < 0.0f)
                d = 0.0f;
        }
        const f32 f = 1.0f - d;
        p.velocity.X = f * p.startVelocity.X + (1.0f - f) * Gravity.X;
        p.velocity.Y = f * p.startVelocity.Y + (1.0f - f) * Gravity.Y;
        p.velocity.Z = f * p.startVelocity.Z + (1.0f - f) * Gravity.Z;
    }
}

void CParticleGravityAffector::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions*) const
{
    out->addVector3d("Gravity", Gravity, false);
    out->addFloat("TimeForceLost", TimeForceLost, false);
}

s32 CParticleGravityAffector::deserializeAttributes(s32 startIndex, io::IAttributes* in,
                                                    io::SAttributeReadWriteOptions*)
{
    static const c8* const names[] = {"Gravity", "TimeForceLost"};
    // k is the place in names, so the branches must follow that order.
    return readParticleAttributes(in, startIndex, names, 2, [&](u32 k, s32 index) {
        if (k == 0)
            Gravity = in->getAttributeAsVector3d(index);
        else
            TimeForceLost = in->getAttributeAsFloat(index);
    });
}

} // namespace scene
} // namespace vuz
