#pragma once

#include "scene/particles/IParticleAffector.h"

namespace vuz {
namespace scene {

// Turns each particle's colour towards a target colour before it dies.
class IParticleFadeOutAffector : public IParticleAffector
{
public:
    virtual void setTargetColor(const video::SColor& targetColor) = 0;
    virtual void setFadeOutTime(f32 fadeOutTime) = 0;
    virtual const video::SColor& getTargetColor() const = 0;
    virtual f32 getFadeOutTime() const = 0;

    E_PARTICLE_AFFECTOR_TYPE getType() const override { return EPAT_FADE_OUT; }
};

} // namespace scene
} // namespace vuz
