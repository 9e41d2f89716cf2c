/*
 * Holds the state that a collision animator needs between two steps: the last accepted position,
 * the clock values and whether a fall is under way. Callers configure the ellipsoid, gravity and
 * world through the setters, and the values take effect at the next animateNode call. Binding to a
 * node is private, since it follows from the node passed to animateNode.
 */
#pragma once

#include "core/triangle3d.h"
#include "scene/collision/ISceneNodeAnimatorCollisionResponse.h"

namespace vuz {

namespace scene {

class ISceneManager;

// Replays each step's movement of its node as an ellipsoid sliding through
// the world's triangles, adds the fall, and puts the node where it ends.
class CSceneNodeAnimatorCollisionResponse : public ISceneNodeAnimatorCollisionResponse
{
public:
    CSceneNodeAnimatorCollisionResponse(ISceneManager* manager, ITriangleSelector* world, ISceneNode* node,
                                        const core::vector3df& ellipsoidRadius, const core::vector3df& gravityPerSecond,
                                        const core::vector3df& ellipsoidTranslation, f32 slidingSpeed);
    ~CSceneNodeAnimatorCollisionResponse() override;

    bool isFalling() const override { return Falling; }
    void setEllipsoidRadius(const core::vector3df& radius) override { Radius = radius; }
    core::vector3df getEllipsoidRadius() const override { return Radius; }
    // Takes the same scale that getGravity returns; the constructor's argument is a thousand times
    // larger.
    void setGravity(const core::vector3df& gravity) override { Gravity = gravity; }
    core::vector3df getGravity() const override { return Gravity; }
    void setEllipsoidTranslation(const core::vector3df& translation) override { Translation = translation; }
    core::vector3df getEllipsoidTranslation() const override { return Translation; }
    void setWorld(ITriangleSelector* newWorld) override;
    ITriangleSelector* getWorld() const override { return World; }

    void animateNode(ISceneNode* node, u32 timeMs) override;
    ISceneNodeAnimator* createClone() override;
    ESCENE_NODE_ANIMATOR_TYPE getType() const override { return ESNAT_COLLISION_RESPONSE; }

    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

private:
    void setNode(ISceneNode* node);

    // The node's position at the end of the last step; its present position minus this is the
    // step's velocity.
    core::vector3df LastPosition;
    core::vector3df Radius;
    core::vector3df Gravity;
    core::vector3df Translation;
    // Counted reference; while it is null, animateNode leaves the node alone.
    ITriangleSelector* World;
    // Not reference-counted, and compared with the incoming node to detect a change.
    ISceneNode* Object;
    ISceneManager* Manager;
    u32 LastTime;
    // Meaningful for the pull only while Falling is true.
    u32 FallStartTime;
    f32 SlidingSpeed;
    bool Falling;
    // Set from the node's type in setNode; it guards the cast to a camera.
    bool IsCamera;
    bool AnimateCameraTarget;
    core::triangle3df RefTriangle;
};

} // namespace scene
} // namespace vuz
