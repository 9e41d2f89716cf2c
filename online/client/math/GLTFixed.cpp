/*
 * Implements the toolkit's fixed-point division, sine, square root and degree conversion.
 * Intermediate products are widened to 64 bits, and results are cut back to 32, so a quotient too
 * large for 16.16 loses its high bits.
 */
#include "client/math/GLTFixed.h"

#include <limits>

namespace {
// 2^32 / 5760: one GLT angle unit per 5760 units of 16.16 degrees.
const std::int64_t DEGREES_TO_ANGLE = 745654;
const int ANGLE_MASK = 4095;
const int QUARTER_TURN = 1024;
const int SQRT_ROUNDS = 23;
} // namespace

std::int32_t GLTDiv(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        return 0;
    // Scaling by 2^32 leaves 16 spare bits, which the shift below drops by rounding down: -1.0 /
    // 3.0 gives -21846, not -21845.
    const std::int64_t scaled = static_cast<std::int64_t>(a) * (std::int64_t{1} << 32);
    // The one quotient that does not fit in 64 bits.
    if (scaled == std::numeric_limits<std::int64_t>::min() && b == -1)
        return 0;
    return static_cast<std::int32_t>((scaled / b) >> 16);
}

std::int32_t GLTInv(std::int32_t a) { return GLTDiv(GLT_ONE, a); }

std::int32_t GLTSin(std::int32_t angle)
{
    const int c = angle & ANGLE_MASK;
    if (c <= QUARTER_TURN)
        return GLT_TSIN[c];
    if (c <= 2 * QUARTER_TURN)
        return GLT_TSIN[2 * QUARTER_TURN - c];
    if (c <= 3 * QUARTER_TURN)
        return -GLT_TSIN[c - 2 * QUARTER_TURN];
    return -GLT_TSIN[4 * QUARTER_TURN - c];
}

std::int32_t GLTCos(std::int32_t angle) { return GLTSin(angle + QUARTER_TURN); }

std::int32_t GLTDeg2FixedAngle(std::int32_t degrees)
{
    const std::int64_t product = static_cast<std::int64_t>(degrees) * DEGREES_TO_ANGLE;
    // The 16-bit cast drops multiples of 65536 units, which are whole turns, so the direction is
    // kept. The shift rounds down, so -90° gives -1024.
    return static_cast<std::int16_t>(product >> 32);
}

std::int32_t GLTSqrt(std::int32_t value)
{
    std::uint32_t x = static_cast<std::uint32_t>(value);
    std::uint32_t root = 0;
    std::uint32_t bit = 1u << 30;
    // Each round settles one bit of the root, highest first, and doubles the remainder instead of
    // shrinking the trial value. The result's lowest bit stays 0: 131072 (2.0) gives 92680.
    for (int round = 1; round <= SQRT_ROUNDS; ++round) {
        if (root + bit <= x) {
            x -= root + bit;
            root += 2 * bit;
        }
        bit /= 2;
        if (round < SQRT_ROUNDS)
            x *= 2;
    }
    return static_cast<std::int32_t>(root >> 8);
}
