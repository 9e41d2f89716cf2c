#pragma once

#include "scene/particles/IParticleEmitter.h"

namespace vuz {
namespace scene {

// Places new particles on a horizontal disc or circle about a centre,
// shifted along an axis.
class IParticleCylinderEmitter : public IParticleEmitter
{
public:
    virtual void setCenter(const core::vector3df& center) = 0;
    // The axis along which particles are shifted; used as it is, unnormalised.
    virtual void setNormal(const core::vector3df& normal) = 0;
    virtual void setRadius(f32 radius) = 0;
    virtual void setLength(f32 length) = 0;
    // Only on the circle, not inside it.
    virtual void setOutlineOnly(bool outlineOnly) = 0;

    virtual const core::vector3df& getCenter() const = 0;
    virtual const core::vector3df& getNormal() const = 0;
    virtual f32 getRadius() const = 0;
    virtual f32 getLength() const = 0;
    virtual bool getOutlineOnly() const = 0;

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_CYLINDER; }
};

} // namespace scene
} // namespace vuz
