/*
 * Declares an affector that steers velocities towards a fixed one. It keeps no state per particle:
 * affect relies on the start time and start velocity stored in the particle, so changed settings
 * also act on particles already alive.
 */
#pragma once

#include "scene/particles/IParticleGravityAffector.h"

namespace vuz {
namespace scene {

// Over its first TimeForceLost milliseconds a particle's velocity turns from
// its start velocity into Gravity.
class CParticleGravityAffector : public IParticleGravityAffector
{
public:
    CParticleGravityAffector(const core::vector3df& gravity, u32 timeForceLost);

    void affect(u32 now, SParticle* particles, u32 count) override;

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    using IParticleGravityAffector::deserializeAttributes;
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    void setTimeForceLost(f32 timeForceLost) override { TimeForceLost = timeForceLost; }
    void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
    f32 getTimeForceLost() const override { return TimeForceLost; }
    const core::vector3df& getGravity() const override { return Gravity; }

private:
    // In milliseconds; zero or less applies Gravity at once.
    f32 TimeForceLost;
    // A velocity to reach, not an acceleration added each step.
    core::vector3df Gravity;
};

} // namespace scene
} // namespace vuz
