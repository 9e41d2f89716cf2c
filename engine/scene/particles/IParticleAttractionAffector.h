#pragma once

#include "scene/particles/IParticleAffector.h"

namespace vuz {
namespace scene {

// Pulls particles towards a point, or pushes them away from it.
class IParticleAttractionAffector : public IParticleAffector
{
public:
    virtual void setPoint(const core::vector3df& point) = 0;
    virtual void setAttract(bool attract) = 0;
    virtual void setAffectX(bool affect) = 0;
    virtual void setAffectY(bool affect) = 0;
    virtual void setAffectZ(bool affect) = 0;
    virtual const core::vector3df& getPoint() const = 0;
    virtual bool getAttract() const = 0;
    virtual bool getAffectX() const = 0;
    virtual bool getAffectY() const = 0;
    virtual bool getAffectZ() const = 0;

    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_ATTRACT; }
};

} // namespace scene
} // namespace vuz
