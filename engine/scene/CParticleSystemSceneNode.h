/*
 * Declares a particle node whose bounding box is a stored member, returned as it stands, and whose
 * default-emitter choice is kept as a flag for callers to query.
 */
#pragma once

#include "scene/ISceneNode.h"

namespace vuz {

namespace scene {

// Emits and draws particles.
class CParticleSystemSceneNode : public ISceneNode
{
public:
    // The rotation comes in as a vector and is converted to a quaternion for the base class.
    CParticleSystemSceneNode(bool createDefaultEmitter, s32 id, const core::vector3df& position,
                             const core::vector3df& rotation, const core::vector3df& scale);

    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return Box; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_PARTICLE_SYSTEM; }
    bool hasDefaultEmitter() const { return DefaultEmitter; }

protected:
    core::aabbox3df Box;
    bool DefaultEmitter;
};

} // namespace scene
} // namespace vuz
