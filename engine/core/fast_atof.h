#pragma once

#include "core/vuzTypes.h"

#include <limits>

namespace vuz {
namespace core {

// Powers of ten for the decimals: entry k scales k decimal digits. Entry 0 is
// 0, not 1, so a '.' without digits adds nothing.
extern const f32 fast_atof_table[16];

// Reads a decimal number without the C library's locale handling. Only a
// leading '-' is a sign, and an exponent ('e' in lower case) is read only after
// a '.'. Returns the first character not read; unreadable text gives 0.
const c8* fast_atof_move(const c8* in, f32& out);

// Doubles outside the float range have no defined float conversion; they
// become infinity of their sign.
inline f32 narrowToF32(f64 value)
{
    if (value > std::numeric_limits<f32>::max())
        return std::numeric_limits<f32>::infinity();
    if (value < -std::numeric_limits<f32>::max())
        return -std::numeric_limits<f32>::infinity();
    return static_cast<f32>(value);
}

inline f32 fast_atof(const c8* in)
{
    f32 value;
    fast_atof_move(in, value);
    return value;
}

} // namespace core
} // namespace vuz
