/*
 * Picks the mesh of the frame the animated node currently shows and hands it to the base emitter,
 * which creates the particles. The setter must run before emission has anything to work on, as it
 * fills the mesh pointer and the buffer count that the base class uses.
 */
#include "scene/particles/CParticleAnimatedMeshSceneNodeEmitter.h"

#include "scene/meshes/IAnimatedMesh.h"
#include "scene/nodes/IAnimatedMeshSceneNode.h"

#include <cmath>

namespace vuz {
namespace scene {

namespace {
const s32 ANIMATED_EMITTER_DETAIL_LEVEL = 255;
}

CParticleAnimatedMeshSceneNodeEmitter::CParticleAnimatedMeshSceneNodeEmitter(
    IAnimatedMeshSceneNode* node, bool useNormalDirection, const core::vector3df& direction,
    f32 normalDirectionModifier, s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
    u32 maxParticlesPerSecond, const video::SColor& minStartColor, const video::SColor& maxStartColor, u32 lifeTimeMin,
    u32 lifeTimeMax, s32 maxAngleDegrees)
    : CParticleVertexEmitterBase(useNormalDirection, direction, normalDirectionModifier, mbNumber, everyMeshVertex,
                                 minParticlesPerSecond, maxParticlesPerSecond, minStartColor, maxStartColor,
                                 lifeTimeMin, lifeTimeMax, maxAngleDegrees),
      Node(nullptr), AnimatedMesh(nullptr)
{
    setAnimatedMeshSceneNode(node);
}

s32 CParticleAnimatedMeshSceneNodeEmitter::emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray)
{
    IMesh* frameMesh = nullptr;
    if (Node && AnimatedMesh) {
        // Rounds down, so frame 12.7 uses mesh 12 and -0.5 gives -1, where a plain cast would give
        // 0.
        const s32 frame = static_cast<s32>(std::floor(Node->getFrameNr()));
        frameMesh = AnimatedMesh->getMesh(frame, ANIMATED_EMITTER_DETAIL_LEVEL, Node->getStartFrame(),
                                          Node->getEndFrame());
    }
    return emitFromMesh(frameMesh, now, timeSinceLastCall, outArray);
}

void CParticleAnimatedMeshSceneNodeEmitter::setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node)
{
    Node = node;
    // The mesh is remembered here and not asked for again in emitt, so a node that is given
    // another mesh has to be set again.
    AnimatedMesh = node ? node->getMesh() : nullptr;
    const IMesh* firstFrame = AnimatedMesh ? AnimatedMesh->getMesh(0, ANIMATED_EMITTER_DETAIL_LEVEL, -1, -1) : nullptr;
    MBCount = firstFrame ? firstFrame->getMeshBufferCount() : 0;
}

} // namespace scene
} // namespace vuz
