#pragma once

// A camera whose view frustum is written by hand: each plane is a normal and
// a distance in SViewFrustum's order (far, near, left, right, bottom, top),
// and a point lies outside a plane when normal . point + D > 0. Its view and
// projection matrices are whatever the test sets.

#include "scene/cameras/ICameraSceneNode.h"

namespace test {

class FrustumTestCamera : public vuz::scene::ICameraSceneNode
{
public:
    typedef vuz::scene::SViewFrustum Frustum;

    explicit FrustumTestCamera(const vuz::core::vector3df& position = vuz::core::vector3df(0.0f, 0.0f, 0.0f))
        : ICameraSceneNode(-1, position, vuz::core::quaternion(), vuz::core::vector3df(1.0f, 1.0f, 1.0f)),
          Box(position)
    {
        View.cameraPosition = position;
    }

    // A view along +Z from the camera's position: the near and far planes at
    // those distances, the sides spreading by halfWidth and halfHeight per
    // unit of depth. Its planes are normalised, as a camera's own are. The
    // caller owns the camera.
    static FrustumTestCamera* alongZ(const vuz::core::vector3df& position, vuz::f32 nearZ, vuz::f32 farZ,
                                     vuz::f32 halfWidth, vuz::f32 halfHeight)
    {
        FrustumTestCamera* camera = new FrustumTestCamera(position);
        const vuz::core::vector3df& p = position;
        camera->setPlane(Frustum::VF_FAR_PLANE, vuz::core::vector3df(0, 0, 1), -(p.Z + farZ));
        camera->setPlane(Frustum::VF_NEAR_PLANE, vuz::core::vector3df(0, 0, -1), p.Z + nearZ);
        // Outside the left side: x - p.X < -halfWidth * (z - p.Z).
        camera->setPlane(Frustum::VF_LEFT_PLANE, vuz::core::vector3df(-1, 0, -halfWidth), p.X + halfWidth * p.Z);
        camera->setPlane(Frustum::VF_RIGHT_PLANE, vuz::core::vector3df(1, 0, -halfWidth), -p.X + halfWidth * p.Z);
        camera->setPlane(Frustum::VF_BOTTOM_PLANE, vuz::core::vector3df(0, -1, -halfHeight), p.Y + halfHeight * p.Z);
        camera->setPlane(Frustum::VF_TOP_PLANE, vuz::core::vector3df(0, 1, -halfHeight), -p.Y + halfHeight * p.Z);
        for (vuz::core::plane3df& plane : camera->View.planes) {
            const vuz::f32 length = plane.Normal.getLength();
            plane.Normal /= length;
            plane.D /= length;
        }
        camera->Target = position + vuz::core::vector3df(0, 0, 1);
        camera->Far = farZ;
        camera->Near = nearZ;
        return camera;
    }

    void setPlane(Frustum::VFPLANES which, const vuz::core::vector3df& normal, vuz::f32 distance)
    {
        View.planes[which] = vuz::core::plane3df(normal, distance);
    }
    bool isOutside(Frustum::VFPLANES which, const vuz::core::vector3df& point) const
    {
        return View.planes[which].Normal.dotProduct(point) + View.planes[which].D > 0.0f;
    }

    void setProjectionMatrix(const vuz::core::matrix4& projection, bool isOrthogonal) override
    {
        Projection = projection;
        IsOrthogonal = isOrthogonal;
    }
    const vuz::core::matrix4& getProjectionMatrix() const override { return Projection; }
    const vuz::core::matrix4& getViewMatrix() const override { return ViewMatrix; }
    void setViewMatrix(const vuz::core::matrix4& view) { ViewMatrix = view; }

    bool OnEvent(const vuz::SEvent&) override { return false; }

    void setTarget(const vuz::core::vector3df& position) override { Target = position; }
    const vuz::core::vector3df& getTarget() const override { return Target; }
    void setUpVector(const vuz::core::vector3df& up) override { Up = up; }
    const vuz::core::vector3df& getUpVector() const override { return Up; }

    vuz::f32 getNearValue() const override { return Near; }
    vuz::f32 getFarValue() const override { return Far; }
    vuz::f32 getAspectRatio() const override { return 1.0f; }
    vuz::f32 getFOV() const override { return 1.0f; }
    void setNearValue(vuz::f32 zn) override { Near = zn; }
    void setFarValue(vuz::f32 zf) override { Far = zf; }
    void setAspectRatio(vuz::f32) override {}
    void setFOV(vuz::f32) override {}

    const Frustum* getViewFrustum() const override { return &View; }

    void setInputReceiverEnabled(bool enabled) override { InputEnabled = enabled; }
    bool isInputReceiverEnabled() const override { return InputEnabled; }

    void render(void*) override {}
    const vuz::core::aabbox3df& getBoundingBox() const override { return Box; }

    Frustum View;

private:
    vuz::core::matrix4 Projection;
    vuz::core::matrix4 ViewMatrix;
    vuz::core::vector3df Target{0.0f, 0.0f, 1.0f};
    vuz::core::vector3df Up{0.0f, 1.0f, 0.0f};
    vuz::f32 Near = 1.0f;
    vuz::f32 Far = 100.0f;
    bool InputEnabled = false;
    vuz::core::aabbox3df Box;
};

} // namespace test
