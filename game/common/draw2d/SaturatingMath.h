#pragma once

#include "core/vuzMath.h"

#include <climits>

// A float coordinate as an int, truncated toward zero and held to the int
// range instead of overflowing.
inline int Truncated(float value)
{
    return vuz::core::truncateSaturated<int>(value);
}

// a + b held to the int range instead of overflowing.
inline int SaturatedSum(int a, long long b)
{
    return static_cast<int>(vuz::core::clamp<long long>(a + b, INT_MIN, INT_MAX));
}
