#pragma once

#include "scene/IParticleEmitter.h"

namespace vuz {
namespace scene {

class IAnimatedMeshSceneNode;

// Places new particles on the vertices of the frame an animated mesh node
// shows at the moment of emission.
class IParticleAnimatedMeshSceneNodeEmitter : public IParticleEmitter
{
public:
    // Borrowed: the node and its mesh must outlive the emitter.
    virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) = 0;
    // Take a particle's velocity from its vertex normal.
    virtual void setUseNormalDirection(bool useNormalDirection) = 0;
    // The normal is divided by this.
    virtual void setNormalDirectionModifier(f32 normalDirectionModifier) = 0;
    // Every vertex emits, rather than one random vertex per particle.
    virtual void setEveryMeshVertex(bool everyMeshVertex) = 0;

    virtual IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const = 0;
    virtual bool isUsingNormalDirection() const = 0;
    virtual f32 getNormalDirectionModifier() const = 0;
    virtual bool getEveryMeshVertex() const = 0;

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_ANIMATED_MESH; }
};

} // namespace scene
} // namespace vuz
