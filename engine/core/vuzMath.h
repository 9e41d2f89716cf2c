#pragma once

#include "core/vuzTypes.h"

#include <cmath>
#include <limits>
#include <type_traits>

namespace vuz {
namespace core {

// Tolerances of every float comparison in the core types.
const f32 ROUNDING_ERROR_f32 = 0.000001f;
const f64 ROUNDING_ERROR_f64 = 0.00000001;

const f32 PI = 3.14159265359f;
const f64 PI64 = 3.1415926535897932384626433832795028841971693993751;

// The rotation code converts degrees with this factor...
const f32 DEGTORAD = 0.017453292f;
// ...while scene code uses the next float up; both are relied on.
const f32 DEGTORAD_SCENE = 0.017453294f;
const f64 DEGTORAD64 = PI64 / 180.0;

const f32 RADTODEG = 180.0f / PI;
const f64 RADTODEG64 = 57.29577951308232;

inline bool equals(f32 a, f32 b, f32 tolerance = ROUNDING_ERROR_f32)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

inline bool equals(f64 a, f64 b, f64 tolerance = ROUNDING_ERROR_f64)
{
    return (a + tolerance >= b) && (a - tolerance <= b);
}

// Integers compare exactly.
template <class T>
inline typename std::enable_if<std::is_integral<T>::value, bool>::type equals(T a, T b)
{
    return a == b;
}

inline bool iszero(f32 a, f32 tolerance = ROUNDING_ERROR_f32)
{
    return std::fabs(a) <= tolerance;
}

inline bool iszero(f64 a, f64 tolerance = ROUNDING_ERROR_f64)
{
    return std::fabs(a) <= tolerance;
}

template <class T>
inline typename std::enable_if<std::is_integral<T>::value, bool>::type iszero(T a)
{
    return a == 0;
}

template <class T>
inline const T& min_(const T& a, const T& b)
{
    return a < b ? a : b;
}

template <class T>
inline const T& max_(const T& a, const T& b)
{
    return a < b ? b : a;
}

template <class T>
inline const T clamp(const T& value, const T& low, const T& high)
{
    return min_(max_(value, low), high);
}

// Truncation toward zero that is defined for every value, the way the 32-bit
// ARM target converts: values beyond the integer type's range saturate and
// NaN gives 0.
template <class I>
inline I truncateSaturated(f64 value)
{
    static_assert(std::is_integral<I>::value, "an integer type");
    if (value != value)
        return 0;
    const f64 low = static_cast<f64>(std::numeric_limits<I>::min());
    // max + 1 is a power of two, so it is exact where max itself might not be.
    const f64 high = static_cast<f64>(std::numeric_limits<I>::max() / 2 + 1) * 2.0;
    if (value <= low)
        return std::numeric_limits<I>::min();
    if (value >= high)
        return std::numeric_limits<I>::max();
    return static_cast<I>(value);
}

// Into [0, 360) for angles at most one turn outside it.
inline f32 wrapDegreesOnce(f32 angle)
{
    if (angle < 0.0f)
        angle += 360.0f;
    if (angle >= 360.0f)
        angle -= 360.0f;
    return angle;
}

// Scalars a vector may be scaled by (int, float, double...).
template <class S>
using EnableIfScalar = typename std::enable_if<std::is_arithmetic<S>::value, int>::type;

} // namespace core
} // namespace vuz
