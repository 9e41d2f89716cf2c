#pragma once

#include "scene/particles/IParticleAffector.h"

namespace vuz {
namespace scene {

// Gives every particle a size of its own, growing in after birth and
// shrinking out before death.
class IParticleSizeAffector : public IParticleAffector
{
public:
    virtual void setTargetSize(f32 size) = 0;
    // Percent: each particle is smaller than the target by up to this much.
    virtual void setVariation(f32 variation) = 0;
    virtual void setGrowForTime(f32 time) = 0;
    virtual void setFadeForTime(f32 time) = 0;
    virtual f32 getTargetSize() const = 0;
    virtual f32 getVariation() const = 0;
    virtual f32 getGrowForTime() const = 0;
    virtual f32 getFadeForTime() const = 0;

    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SIZE; }
};

} // namespace scene
} // namespace vuz
