#pragma once

#include "core/aabbox3d.h"
#include "core/matrix4.h"
#include "core/plane3d.h"
#include "core/vector3d.h"
#include "video/IVideoDriver.h"

namespace vuz {
namespace scene {

// What a camera sees: six planes with normals pointing out of the volume, a
// box around it, and the camera's matrices.
struct SViewFrustum
{
    enum VFPLANES {
        VF_FAR_PLANE = 0,
        VF_NEAR_PLANE,
        VF_LEFT_PLANE,
        VF_RIGHT_PLANE,
        VF_BOTTOM_PLANE,
        VF_TOP_PLANE,
        VF_PLANE_COUNT
    };

    // Matrices past the driver's three: view times projection, the inverse
    // view, and world times view-projection.
    enum E_FRUSTUM_STATE { ETS_VIEW_PROJECTION = 3, ETS_VIEW_INVERSE = 4, ETS_CURRENT = 5, ETS_COUNT_FRUSTUM = 6 };

    // Recomputes the matrices that follow from the given state: the view
    // refreshes view-projection and the inverse view, the world the current
    // matrix; other states change nothing.
    void setTransformState(video::E_TRANSFORMATION_STATE state);

    // Moves the planes and the camera position by the matrix, then rebuilds
    // the box. Normals take the inverse transpose of the matrix's linear part
    // (the linear part itself when it has no inverse) and are not normalised
    // again, so distances scale with the matrix.
    void transform(const core::matrix4& mat);

    // The box around the camera position and the four corners of the far
    // plane; three planes without one common point give the origin.
    void recalculateBoundingBox();

    core::vector3df cameraPosition;
    core::plane3df planes[VF_PLANE_COUNT];
    core::aabbox3df boundingBox;
    core::matrix4 Matrices[ETS_COUNT_FRUSTUM];
};

} // namespace scene
} // namespace vuz
