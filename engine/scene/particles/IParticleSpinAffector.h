#pragma once

#include "scene/particles/IParticleAffector.h"

namespace vuz {
namespace scene {

// Turns every particle about the viewing axis, one turn per spin time.
class IParticleSpinAffector : public IParticleAffector
{
public:
    // Truncated to whole milliseconds.
    virtual void setSpinTime(f32 time) = 0;
    // Percent: each particle's period is shorter by up to this much.
    virtual void setVariation(f32 variation) = 0;
    virtual f32 getSpinTime() const = 0;
    virtual f32 getVariation() const = 0;

    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_SPIN; }
};

} // namespace scene
} // namespace vuz
