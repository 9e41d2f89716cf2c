/*
 * Supplies one kind of cloud to CSpaceCloudBase: its figures at construction, its orientation
 * through RotationAt.
 */
#include "ai/space/scenery/CSpaceCloud.h"

#include "common/runtime/GameGlobals.h"

namespace {
// Rate; start, restart and wrap places; frame.
CSpaceCloudBase::Kind MakeCloudKind()
{
    // The values are positional and must follow the field order of Kind.
    return {6.0,
            SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4,
            -SCREEN_WIDTH / 4, -SCREEN_HEIGHT / 4,
            SCREEN_WIDTH * 3 / 4 * 2, SCREEN_HEIGHT * 3 / 4 * 2,
            CSpaceCloud::FRAME};
}
} // namespace

CSpaceCloud::CSpaceCloud() : CSpaceCloudBase(MakeCloudKind()) {}

vuz::core::quaternion CSpaceCloud::RotationAt(float spin) const
{
    // Quaternion products depend on their order. Only the last factor changes with spin; the first
    // three form a fixed tilt.
    return AxisRotation(1, 0, 0, 30) * AxisRotation(0, 0, 1, 70) * AxisRotation(0, 1, 0, -40)
           * AxisRotation(0, 0, 1, -spin);
}
