#pragma once

#include "core/vector3d.h"
#include "scene/ISceneNodeAnimator.h"

namespace vuz {
namespace scene {

class ITriangleSelector;

// Keeps its node out of the world's triangles and lets it fall.
class ISceneNodeAnimatorCollisionResponse : public ISceneNodeAnimator
{
public:
    ~ISceneNodeAnimatorCollisionResponse() override {}

    // Whether the last step found no ground below the node.
    virtual bool isFalling() const = 0;

    virtual void setEllipsoidRadius(const core::vector3df& radius) = 0;
    virtual core::vector3df getEllipsoidRadius() const = 0;

    // Gravity per step, as the animator applies it.
    virtual void setGravity(const core::vector3df& gravity) = 0;
    virtual core::vector3df getGravity() const = 0;

    // From the ellipsoid's centre to the node's position.
    virtual void setEllipsoidTranslation(const core::vector3df& translation) = 0;
    virtual core::vector3df getEllipsoidTranslation() const = 0;

    // Null turns the animator off.
    virtual void setWorld(ITriangleSelector* newWorld) = 0;
    virtual ITriangleSelector* getWorld() const = 0;
};

} // namespace scene
} // namespace vuz
