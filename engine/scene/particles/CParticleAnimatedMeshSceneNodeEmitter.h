#pragma once

#include "scene/particles/CParticleVertexEmitterBase.h"
#include "scene/particles/IParticleAnimatedMeshSceneNodeEmitter.h"

namespace vuz {
namespace scene {

class IAnimatedMesh;

// Places new particles on the vertices of the frame an animated mesh node
// shows when they are emitted, so that they follow the model.
class CParticleAnimatedMeshSceneNodeEmitter : public CParticleVertexEmitterBase<IParticleAnimatedMeshSceneNodeEmitter>
{
public:
    CParticleAnimatedMeshSceneNodeEmitter(IAnimatedMeshSceneNode* node, bool useNormalDirection,
                                          const core::vector3df& direction, f32 normalDirectionModifier,
                                          s32 mbNumber, bool everyMeshVertex, u32 minParticlesPerSecond,
                                          u32 maxParticlesPerSecond, const video::SColor& minStartColor,
                                          const video::SColor& maxStartColor, u32 lifeTimeMin, u32 lifeTimeMax,
                                          s32 maxAngleDegrees);

    s32 emitt(u32 now, u32 timeSinceLastCall, SParticle*& outArray) override;

    // Takes the node's animated mesh and counts the buffers of its frame 0.
    // A null node, or one without a mesh, emits nothing.
    void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) override;
    IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const override { return Node; }

private:
    // Borrowed, as is the node's mesh.
    IAnimatedMeshSceneNode* Node;
    IAnimatedMesh* AnimatedMesh;
};

} // namespace scene
} // namespace vuz
