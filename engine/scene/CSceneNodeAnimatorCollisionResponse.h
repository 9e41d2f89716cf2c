/*
 * Stores the triangle selector, the node and the motion settings of a collision animator, all
 * filled in by its constructor.
 */
#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {

namespace scene {

class ISceneManager;
class ITriangleSelector;

// Keeps its node from passing through the world's triangles, with gravity.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
    CSceneNodeAnimatorCollisionResponse(ISceneManager* manager, ITriangleSelector* world, ISceneNode* node,
                                        const core::vector3df& ellipsoidRadius, const core::vector3df& gravityPerSecond,
                                        const core::vector3df& ellipsoidTranslation, f32 slidingSpeed);
    ~CSceneNodeAnimatorCollisionResponse() override;

    void animateNode(ISceneNode* node, u32 timeMs) override;
    // Returns null instead of a copy, so callers must check the result.
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_COLLISION_RESPONSE; }

protected:
    // Manager and Object are plain pointers: no reference is taken, so this animator does not keep
    // them alive.
    ISceneManager* Manager;
    // Grabbed in the constructor if not null, and dropped in the destructor.
    ITriangleSelector* World;
    ISceneNode* Object;
    core::vector3df Radius;
    core::vector3df Gravity;
    core::vector3df Translation;
    f32 SlidingSpeed;
};

} // namespace scene
} // namespace vuz
