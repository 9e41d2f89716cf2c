#include "scene/cameras/SViewFrustum.h"

namespace vuz {
namespace scene {

namespace {
// The full product, a's transformation first: no identity shortcut.
core::matrix4 product(const core::matrix4& a, const core::matrix4& b)
{
    core::matrix4 out(core::matrix4::EM4CONST_NOTHING);
    for (u32 r = 0; r < 4; ++r) {
        for (u32 c = 0; c < 4; ++c) {
            out[4 * r + c] =
                a[4 * r] * b[c] + a[4 * r + 1] * b[4 + c] + a[4 * r + 2] * b[8 + c] + a[4 * r + 3] * b[12 + c];
        }
    }
    out.setDefinitelyIdentityMatrix(false);
    return out;
}
} // namespace

void SViewFrustum::setTransformState(video::E_TRANSFORMATION_STATE state)
{
    switch (state) {
    case video::ETS_VIEW:
        Matrices[ETS_VIEW_PROJECTION] = product(Matrices[video::ETS_VIEW], Matrices[video::ETS_PROJECTION]);
        // A singular view leaves its copy in place.
        Matrices[ETS_VIEW_INVERSE] = Matrices[video::ETS_VIEW];
        Matrices[ETS_VIEW_INVERSE].makeInverse();
        break;
    case video::ETS_WORLD:
        if (Matrices[ETS_VIEW_PROJECTION].getDefinitelyIdentityMatrix())
            Matrices[ETS_CURRENT] = Matrices[video::ETS_WORLD];
        else if (Matrices[video::ETS_WORLD].getDefinitelyIdentityMatrix())
            Matrices[ETS_CURRENT] = Matrices[ETS_VIEW_PROJECTION];
        else
            Matrices[ETS_CURRENT] = product(Matrices[video::ETS_WORLD], Matrices[ETS_VIEW_PROJECTION]);
        break;
    default:
        break;
    }
}

void SViewFrustum::transform(const core::matrix4& mat)
{
    // Normals move by the inverse transpose, so that a plane stays a plane of
    // the moved points when the matrix scales its axes unevenly. A singular
    // matrix has none: its own linear part is the best left.
    core::matrix4 inverse(core::matrix4::EM4CONST_NOTHING);
    const bool invertible = mat.getInverse(inverse);
    for (core::plane3df& plane : planes) {
        core::vector3df point = plane.Normal * -plane.D;
        mat.transformVect(point);
        const core::vector3df& n = plane.Normal;
        core::vector3df normal;
        if (invertible)
            normal.set(inverse[0] * n.X + inverse[1] * n.Y + inverse[2] * n.Z,
                       inverse[4] * n.X + inverse[5] * n.Y + inverse[6] * n.Z,
                       inverse[8] * n.X + inverse[9] * n.Y + inverse[10] * n.Z);
        else
            mat.rotateVect(normal, n);
        plane.Normal = normal;
        plane.D = -point.dotProduct(normal);
    }
    mat.transformVect(cameraPosition);
    recalculateBoundingBox();
}

void SViewFrustum::recalculateBoundingBox()
{
    const VFPLANES sides[4][2] = {
        {VF_TOP_PLANE, VF_LEFT_PLANE},
        {VF_TOP_PLANE, VF_RIGHT_PLANE},
        {VF_BOTTOM_PLANE, VF_LEFT_PLANE},
        {VF_BOTTOM_PLANE, VF_RIGHT_PLANE},
    };
    boundingBox.reset(cameraPosition);
    for (const auto& side : sides) {
        core::vector3df point(0.0f, 0.0f, 0.0f);
        planes[VF_FAR_PLANE].getIntersectionWithPlanes(planes[side[0]], planes[side[1]], point);
        boundingBox.addInternalPoint(point);
    }
}

} // namespace scene
} // namespace vuz
