#pragma once

// 16.16 fixed-point scalar functions of the client's GL ES toolkit. Angles
// ("GLT angles") have 4096 units per turn; degrees are 16.16 (65536 = 1°).

#include <cstdint>

// Sine of a quarter turn in 1025 steps (16.16), arcsine of i / 1023 in 16.16
// degrees, and the unused table of 16.16 reciprocals.
extern const std::int32_t GLT_TSIN[1025];
extern const std::int32_t kASinTable[1024];
extern const std::int32_t GLT_INVERSE_INT[1024];

// One in 16.16, and half a turn in 16.16 degrees.
constexpr std::int32_t GLT_ONE = 65536;
constexpr std::int32_t GLT_DEGREES_180 = 11796480;

// The 16.16 product: the 64-bit product shifted right by 16, kept to 32 bits.
inline std::int32_t GLTMul(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>((static_cast<std::int64_t>(a) * b) >> 16);
}

// a / b in 16.16; 0 for a zero divisor.
std::int32_t GLTDiv(std::int32_t a, std::int32_t b);
std::int32_t GLTInv(std::int32_t a);
std::int32_t GLTSin(std::int32_t angle);
std::int32_t GLTCos(std::int32_t angle);
// 16.16 degrees to a GLT angle: the high word of d / 5760 in 2^32 steps, so
// 90° gives 1023, not 1024.
std::int32_t GLTDeg2FixedAngle(std::int32_t degrees);
std::int32_t GLTSqrt(std::int32_t x);
