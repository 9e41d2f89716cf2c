#pragma once

#include "scene/particles/CParticleVertexEmitterBase.h"
#include "scene/particles/IParticleMeshEmitter.h"

namespace vuz {
namespace scene {

// Places new particles on the vertices of a fixed mesh.
class CParticleMeshEmitter : public CParticleVertexEmitterBase<IParticleMeshEmitter>
{
public:
    CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                         f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
                         u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                         const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees);

    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

    // Null emits nothing.
    void setMesh(IMesh* mesh) override;
    IMesh* getMesh() const override { return Mesh; }

private:
    // Borrowed.
    IMesh* Mesh;
};

} // namespace scene
} // namespace vuz
