#pragma once

#include "scene/particles/IParticleEmitter.h"

namespace vuz {
namespace scene {

// What the emitters placing particles on mesh vertices share.
class IParticleVertexEmitter : public IParticleEmitter
{
public:
    // Take a particle's velocity from its vertex normal.
    virtual void setUseNormalDirection(bool useNormalDirection) = 0;
    // The normal is divided by this.
    virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
    // Every vertex emits, rather than one random vertex per particle.
    virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;

    virtual bool isUsingNormalDirection() const = 0;
    virtual f32 getNormalDirectionModifier() const = 0;
    virtual bool getEveryMeshVertex() const = 0;
};

} // namespace scene
} // namespace vuz
