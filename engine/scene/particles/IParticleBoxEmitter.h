#pragma once

#include "core/aabbox3d.h"
#include "scene/particles/IParticleEmitter.h"

namespace vuz {
namespace scene {

// Places new particles anywhere inside a box.
class IParticleBoxEmitter : public IParticleEmitter
{
public:
    virtual void setBox(const core::aabbox3df& box) = 0;
    virtual const core::aabbox3df& getBox() const = 0;

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_BOX; }
};

} // namespace scene
} // namespace vuz
