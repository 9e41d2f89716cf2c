/*
 * Emits particles from one mesh, leaving timing and placement to emitFromMesh of the vertex
 * emitter base. The mesh pointer and the base's buffer count belong together, so both change in
 * setMesh.
 */
#include "scene/particles/CParticleMeshEmitter.h"

namespace vuz {
namespace scene {

CParticleMeshEmitter::CParticleMeshEmitter(IMesh* mesh, bool useNormalDirection, const core::vector3df& direction,
                                           f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex,
                                           u32 minParticlesPerSecond, u32 maxParticlesPerSecond,
                                           const video::SColor& minStartColor, const video::SColor& maxStartColor,
                                           u32 lifeTimeMin, u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleVertexEmitterBase(useNormalDirection, direction, normalDirectionModifier, mbNumber, everyMeshVertex,
                                 minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                                 lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Mesh(nullptr)
{
    // Mesh starts as null and is set here, so that the buffer count is filled in too.
    setMesh(mesh);
}

s32 CParticleMeshEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    return emitFromMesh(Mesh, now, timeSinceLastCall, outArray);
}

void CParticleMeshEmitter::setMesh(IMesh* mesh)
{
    Mesh = mesh;
    // A null mesh is never asked for its count; 0 stands for it.
    MBCount = mesh ? mesh->getMeshBufferCount() : 0;
}

} // namespace scene
} // namespace vuz
