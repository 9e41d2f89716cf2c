#pragma once

#include "core/IEventReceiver.h"
#include "scene/ISceneNode.h"
#include "scene/cameras/SViewFrustum.h"

namespace vuz {
namespace scene {

// A camera: while it is its scene manager's active camera it hands its view
// and projection to the driver. Input events go to its animators.
class ICameraSceneNode : public ISceneNode, public IEventReceiver
{
public:
    ICameraSceneNode(s32 id, const core::vector3df& position, const core::quaternion& rotation,
                     const core::vector3df& scale)
        : ISceneNode(id, position, rotation, scale), IsOrthogonal(false)
    {}

    // Stored as given: no recomputation and no orientation step.
    virtual void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal) = 0;
    virtual const core::matrix4& getProjectionMatrix() const = 0;
    virtual const core::matrix4& getViewMatrix() const = 0;

    bool OnEvent(const SEvent& event) override = 0;

    // Take effect at the next registration.
    virtual void setTarget(const core::vector3df& position) = 0;
    virtual const core::vector3df& getTarget() const = 0;
    // Cameras that follow a node answer it.
    virtual const ISceneNode* getTargetNode() const { return nullptr; }
    virtual ISceneNode* getTargetNode() { return nullptr; }
    virtual void setUpVector(const core::vector3df& position) = 0;
    virtual const core::vector3df& getUpVector() const = 0;

    virtual f32 getNearValue() const = 0;
    virtual f32 getFarValue() const = 0;
    virtual f32 getAspectRatio() const = 0;
    // Radians; for an orthogonal projection the half-height of the volume.
    virtual f32 getFOV() const = 0;
    // Each recomputes the projection.
    virtual void setNearValue(f32 zn) = 0;
    virtual void setFarValue(f32 zf) = 0;
    virtual void setAspectRatio(f32 aspect) = 0;
    virtual void setFOV(f32 fovy) = 0;

    virtual const SViewFrustum* getViewFrustum() const = 0;

    virtual void setInputReceiverEnabled(bool enabled) = 0;
    virtual bool isInputReceiverEnabled() const = 0;

    virtual bool isOrthogonal() const { return IsOrthogonal; }

protected:
    bool IsOrthogonal;
};

} // namespace scene
} // namespace vuz
