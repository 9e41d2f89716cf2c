/*
 * Gives the shared cloud code one kind's constants and its fixed tilt, with the spin about z.
 */
#include "ai/space/scenery/CSpaceCloud2.h"

#include "common/runtime/GameGlobals.h"

namespace {
// Rate; start, restart and wrap places; frame.
CSpaceCloudBase::Kind MakeCloud2Kind()
{
    // The wrap places come to half a screen width and one and a half heights.
    return {3.0,
            SCREEN_WIDTH * -3 / 4, -SCREEN_HEIGHT / 4,
            SCREEN_WIDTH * -3 / 4, -SCREEN_HEIGHT / 4,
            SCREEN_WIDTH / 4 * 2, SCREEN_HEIGHT * 3 / 4 * 2,
            CSpaceCloud2::FRAME};
}
} // namespace

CSpaceCloud2::CSpaceCloud2() : CSpaceCloudBase(MakeCloud2Kind()) {}

vuz::core::quaternion CSpaceCloud2::RotationAt(float spin) const
{
    return AxisRotation(0, 1, 0, 30) * AxisRotation(1, 0, 0, 30) * AxisRotation(0, 0, 1, spin);
}
