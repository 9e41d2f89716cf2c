/*
 * Gives the shared cloud code another kind's constants and a tilt about y of minus 30 degrees.
 */
#include "ai/space/scenery/CSpaceCloud3.h"

#include "common/runtime/GameGlobals.h"

namespace {
// Rate; start, restart and wrap places; frame.
CSpaceCloudBase::Kind MakeCloud3Kind()
{
    // Restart equals start, so a wrapped cloud re-enters where it first appeared.
    return {3.0,
            -SCREEN_WIDTH / 4, -SCREEN_HEIGHT / 2,
            -SCREEN_WIDTH / 4, -SCREEN_HEIGHT / 2,
            SCREEN_WIDTH * 2, SCREEN_HEIGHT * 2,
            CSpaceCloud3::FRAME};
}
} // namespace

CSpaceCloud3::CSpaceCloud3() : CSpaceCloudBase(MakeCloud3Kind()) {}

vuz::core::quaternion CSpaceCloud3::RotationAt(float spin) const
{
    return AxisRotation(0, 1, 0, -30) * AxisRotation(1, 0, 0, 30) * AxisRotation(0, 0, 1, spin);
}
