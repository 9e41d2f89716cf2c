#pragma once

#include "scene/cameras/ICameraSceneNode.h"

namespace vuz {
namespace scene {

// The engine's camera: a left-handed look-at view and a perspective or
// orthogonal projection, both turned to the driver's screen orientation.
class CCameraSceneNode : public ICameraSceneNode
{
public:
    CCameraSceneNode(s32 id, const core::vector3df& position, const core::vector3df& lookat);

    // The lens, "IsOrthogonal", and "Projection" only for a projection given
    // from outside.
    void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
    // The aspect ratio comes from the driver, never from the list; the
    // projection is built from the lens unless the list gives it.
    void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

    // Builds the view and the frustum, then registers for the camera pass
    // when this is the active camera.
    void OnRegisterSceneNode() override;
    // Hands projection and view to the driver.
    void render(void* userData) override;
    const core::aabbox3df& getBoundingBox() const override { return ViewArea.boundingBox; }
    ESCENE_NODE_TYPE getType() const override { return ESNT_CAMERA; }
    // Takes the aspect ratio of the new manager's render target, and builds
    // the projection with it unless one was given from outside.
    void onChangedSceneManager() override;
    // Without a parent; the caller holds the one reference.
    ISceneNode* clone() override;

    void setProjectionMatrix(const core::matrix4& projection, bool isOrthogonal) override;
    const core::matrix4& getProjectionMatrix() const override;
    const core::matrix4& getViewMatrix() const override;
    // Offered to the enabled animators in list order until one takes it.
    bool OnEvent(const SEvent& event) override;
    void setTarget(const core::vector3df& position) override { Target = position; }
    const core::vector3df& getTarget() const override { return Target; }
    void setUpVector(const core::vector3df& position) override { UpVector = position; }
    const core::vector3df& getUpVector() const override { return UpVector; }
    f32 getNearValue() const override { return ZNear; }
    f32 getFarValue() const override { return ZFar; }
    f32 getAspectRatio() const override { return Aspect; }
    f32 getFOV() const override { return Fovy; }
    void setNearValue(f32 zn) override;
    void setFarValue(f32 zf) override;
    void setAspectRatio(f32 aspect) override;
    void setFOV(f32 fovy) override;
    const SViewFrustum* getViewFrustum() const override { return &ViewArea; }
    void setInputReceiverEnabled(bool enabled) override { InputReceiverEnabled = enabled; }
    bool isInputReceiverEnabled() const override { return InputReceiverEnabled; }

    // The same as setFOV.
    virtual void setMAG(f32 mag);
    virtual void recalculateProjectionMatrix();

    // Planes and box from the current view-projection.
    void recalculateViewArea();

protected:
    // Render target width over height, or 4:3 without a driver.
    f32 aspectFromDriver() const;
    // What a copy takes over besides the node base: lens, view and input.
    void copyCameraMembers(const CCameraSceneNode& from);

    core::vector3df Target;
    core::vector3df UpVector;
    f32 Fovy;
    f32 Aspect;
    f32 ZNear;
    f32 ZFar;
    SViewFrustum ViewArea;
    bool InputReceiverEnabled;
    // The projection came from setProjectionMatrix and no setter has built
    // one from the lens since: a scene file keeps the matrix itself.
    bool ProjectionGiven = false;
};

} // namespace scene
} // namespace vuz
