#pragma once

#include "scene/IParticleEmitter.h"

namespace vuz {
namespace scene {

class IMesh;

// Places new particles on the vertices of a mesh.
class IParticleMeshEmitter : public IParticleEmitter
{
public:
    // Borrowed: the mesh must outlive the emitter.
    virtual void setMesh(IMesh* mesh) = 0;
    // Take a particle's velocity from its vertex normal.
    virtual void setUseNormalDirection(bool useNormalDirection) = 0;
    // The normal is divided by this.
    virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
    // Every vertex emits, rather than one random vertex per particle.
    virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;

    virtual IMesh* getMesh() const = 0;
    virtual bool isUsingNormalDirection() const = 0;
    virtual f32 getNormalDirectionModifier() const = 0;
    virtual bool getEveryMeshVertex() const = 0;

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_MESH; }
};

} // namespace scene
} // namespace vuz
