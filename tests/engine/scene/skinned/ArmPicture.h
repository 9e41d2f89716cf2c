#pragma once

#include "engine/scene/SceneDrawingFixture.h"

namespace test {

// Draws a test arm half size, shifted left, under an identity view and
// projection, so the arm's own points map straight to window pixels.
class ArmPictureTest : public SceneDrawingTest
{
protected:
    static Pixel armPixel(vuz::f32 x, vuz::f32 y)
    {
        const vuz::f32 clipX = ARM_LEFT + x * ARM_SCALE;
        const vuz::f32 clipY = y * ARM_SCALE;
        return readPixel(static_cast<int>((clipX + 1.0f) * 160.0f), static_cast<int>((clipY + 1.0f) * 240.0f));
    }

    static constexpr vuz::f32 ARM_SCALE = 0.5f;
    static constexpr vuz::f32 ARM_LEFT = -0.5f;
};

} // namespace test
