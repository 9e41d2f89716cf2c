#pragma once

// Comparisons of 3d vectors shared by the geometry and matrix tests.

#include "core/vector3d.h"

#include <gtest/gtest.h>

namespace test {

inline void expectNear(const vuz::core::vector3df& expected, const vuz::core::vector3df& actual,
    vuz::f32 tolerance = 0.00001f)
{
    EXPECT_NEAR(expected.X, actual.X, tolerance);
    EXPECT_NEAR(expected.Y, actual.Y, tolerance);
    EXPECT_NEAR(expected.Z, actual.Z, tolerance);
}

} // namespace test
