#pragma once

#include "scene/particles/IParticleEmitter.h"

namespace vuz {
namespace scene {

// Places new particles about a centre, up to a distance set by a radius.
class IParticleSphereEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    virtual void setRadius(f32 radius) = 0;

    virtual const core::vector3df& getCenter() const = 0;
    virtual f32 getRadius() const = 0;

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_SPHERE; }
};

} // namespace scene
} // namespace vuz
