#pragma once

#include "scene/particles/IParticleAffector.h"

namespace vuz {
namespace scene {

// Turns particle positions about a pivot point.
class IParticleRotationAffector : public IParticleAffector
{
public:
    virtual void setPivotPoint(const core::vector3df& point) = 0;
    // Degrees per second about the X, Y and Z axes.
    virtual void setSpeed(const core::vector3df& speed) = 0;
    virtual const core::vector3df& getPivotPoint() const = 0;
    virtual const core::vector3df& getSpeed() const = 0;

    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ROTATE; }
};

} // namespace scene
} // namespace vuz
