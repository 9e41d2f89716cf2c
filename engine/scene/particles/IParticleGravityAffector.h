#pragma once

#include "scene/particles/IParticleAffector.h"

namespace vuz {
namespace scene {

// Bends each particle's velocity from its start velocity to a fixed one.
class IParticleGravityAffector : public IParticleAffector
{
public:
    virtual void setTimeForceLost(f32 timeForceLost) = 0;
    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual f32 getTimeForceLost() const = 0;
    virtual const core::vector3df& getGravity() const = 0;

    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_GRAVITY; }
};

} // namespace scene
} // namespace vuz
