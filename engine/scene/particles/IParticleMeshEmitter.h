#pragma once

#include "scene/particles/IParticleVertexEmitter.h"

namespace vuz {
namespace scene {

class IMesh;

// Places new particles on the vertices of a mesh.
class IParticleMeshEmitter : public IParticleVertexEmitter
{
public:
    // Borrowed: the mesh must outlive the emitter.
    virtual void setMesh(IMesh* mesh) = 0;
    virtual IMesh* getMesh() const = 0;

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_MESH; }
};

} // namespace scene
} // namespace vuz
