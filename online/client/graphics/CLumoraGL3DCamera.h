#pragma once

// The client's perspective camera in 16.16 fixed point. Rotations are
// pitch (x), yaw (y) and roll (z) in 16.16 degrees. The client draws in 2D
// only, so the renderer holds the camera without applying it.

#include "client/math/GLTmatrix.h"
#include "client/math/GLTvec3D.h"

#include <cstdint>

class CLumoraGL3DCamera
{
public:
    explicit CLumoraGL3DCamera(bool unused = false);
    virtual ~CLumoraGL3DCamera() {}
    virtual void Update(int) {}

    // The client's camera: 21° half opening, planes at 1.5 and 129, 480 x 320.
    void Init(void* client, bool flag);
    void InvertAspect(void* client, bool flag) { Init(client, flag); }

    void SetFov(std::int32_t degrees);
    void SetNearFarPlane(std::int32_t nearPlane, std::int32_t farPlane);
    void Set(const GLTvec3D& position, const GLTvec3D& rotation);
    // Turns the camera at the eye towards the target; a target straight
    // above or below the eye changes nothing.
    void SetLookAt(const GLTvec3D& eye, const GLTvec3D& target);

    // 160 x the cotangent of the field of view, 16.16.
    std::int32_t GetFocalLength() const;
    // The field of view as a GLT angle.
    std::int32_t GetFoVAtScale() const;

    void ComputeMatrix();
    GLTmatrix GetMatrix() const { return m_view; }
    const GLTmatrix& GetInvMatrixNoTrans() const { return m_inverseRotation; }
    // Loads the projection and the view into GL's matrix stacks.
    void ApplyTransform();
    void ComputeFrustrumBTLR(std::int32_t, std::int32_t top, std::int32_t, std::int32_t);

    // Projects a world point; a point at or behind the eye comes back as its
    // view coordinates with z 0.
    void GetScreenPosition(const GLTvec3D& world, GLTvec3D& screen);
    void GetScreenPosition(int count, const GLTvec3D* world, GLTvec3D* screen);
    int ScreenPositionToWorld(const GLTvec3D& screen, GLTvec3D& world);
    void GetDirectionFromRot(GLTvec3D& out) const;

    // The yaw that faces from one point to another, 16.16 degrees.
    static std::int32_t GetAlignmentRotation(const GLTvec3D& from, const GLTvec3D& to);
    std::int32_t GetRotationYToAllignToCamera(const GLTvec3D& point) const
    {
        return GetAlignmentRotation(m_position, point);
    }
    bool TestVisibility(const GLTvec3D&) const { return false; }

    // Arcsine of a 16.16 value in 16.16 degrees, from the table.
    static std::int32_t ASin(std::int32_t value);
    // A 20.12 product taken through floating point.
    static std::int32_t FX_MUL(std::int32_t a, std::int32_t b);

    const GLTvec3D& GetPosition() const { return m_position; }
    const GLTvec3D& GetRotation() const { return m_rotation; }
    std::int32_t GetFov() const { return m_fov; }
    std::int32_t GetNearPlane() const { return m_near; }
    std::int32_t GetFarPlane() const { return m_far; }
    bool IsDirty() const { return m_dirty; }
    const GLTvec3D& GetSidePlane(int index) const { return m_sidePlanes[index]; }

private:
    GLTvec3D m_position;
    GLTvec3D m_rotation;
    std::int32_t m_fov;
    std::int32_t m_scale;
    std::int32_t m_near;
    std::int32_t m_far;
    std::int32_t m_centreX;
    std::int32_t m_centreY;
    std::int32_t m_width;
    std::int32_t m_height;
    bool m_dirty;
    GLTmatrix m_view;
    GLTmatrix m_inverseRotation;
    GLTvec3D m_sidePlanes[4];
};
