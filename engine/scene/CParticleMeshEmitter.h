#pragma once

#include "scene/CParticleVertexEmitterBase.h"
#include "scene/IParticleMeshEmitter.h"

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

    // How the vertices are used, then the rule's attributes.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // Reads them by name.
    s32 deserializeAttributes(s32 startIndex, io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;
    using IParticleEmitter::deserializeAttributes;

private:
    // Borrowed.
    IMesh* Mesh;
};

} // namespace scene
} // namespace vuz
