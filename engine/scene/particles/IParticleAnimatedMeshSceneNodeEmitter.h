#pragma once

#include "scene/particles/IParticleVertexEmitter.h"

namespace vuz {
namespace scene {

class IAnimatedMeshSceneNode;

// Places new particles on the vertices of the frame an animated mesh node
// shows at the moment of emission.
class IParticleAnimatedMeshSceneNodeEmitter : public IParticleVertexEmitter
{
public:
    // Borrowed: the node and its mesh must outlive the emitter.
    virtual void setAnimatedMeshSceneNode(IAnimatedMeshSceneNode* node) = 0;
    virtual IAnimatedMeshSceneNode* getAnimatedMeshSceneNode() const = 0;

    E_PARTICLE_EMITTER_TYPE getType() const override { return EPET_ANIMATED_MESH; }
};

} // namespace scene
} // namespace vuz
