#pragma once

#include "core/vuzMath.h"

// A float coordinate as an int, truncated toward zero and held to the int
// range instead of overflowing.
inline int Truncated(float value)
{
    return vuz::core::truncateSaturated<int>(value);
}
