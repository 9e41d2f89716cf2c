/*
 * Does sine, rotation, division and random numbers in integers alone. Cos and Rotate both go
 * through Sin and its quarter-wave table. FastDiv depends on the reciprocals the constructor
 * fills, and the random calls advance one state held in the object, so equal seeds give equal
 * sequences.
 */
#include "client/math/CFMath.h"

namespace lumora {

namespace {
const int ANGLE_MASK = 4095;
const int QUARTER_TURN = 1024;
const int SINE_SHIFT = 12;
// The drand48 family's recurrence, modulo 2^48.
const std::uint64_t RANDOM_MULTIPLIER = 0x5DEECE66DULL;
const std::uint64_t RANDOM_INCREMENT = 11;
const std::uint64_t RANDOM_MASK = (1ULL << 48) - 1;
} // namespace

CFMath::CFMath() : m_seed(0)
{
    m_reciprocal[0] = -1;
    for (int i = 1; i < RECIPROCAL_COUNT; ++i)
        m_reciprocal[i] = static_cast<std::int32_t>(0xFFFFFFFFu / static_cast<std::uint32_t>(i));
}

std::int32_t CFMath::Sin(std::int32_t angle)
{
    // The mask also wraps negative angles: -1 becomes 4095. The table holds one quarter with both
    // ends, so 1500 reads entry 548 and 3000 reads entry 952, negated.
    const int c = angle & ANGLE_MASK;
    if (c <= QUARTER_TURN)
        return m_sinTable[c];
    if (c <= 2 * QUARTER_TURN)
        return m_sinTable[2 * QUARTER_TURN - c];
    if (c <= 3 * QUARTER_TURN)
        return -m_sinTable[c - 2 * QUARTER_TURN];
    return -m_sinTable[4 * QUARTER_TURN - c];
}

std::int32_t CFMath::Cos(std::int32_t angle) { return Sin(angle + QUARTER_TURN); }

void CFMath::Rotate(Point2D& out, const Point2D& p, const Point2D& c, std::int32_t angle)
{
    // Taking the offsets first lets out be the same object as p or c. The products below are
    // 32-bit, so |dx| + |dy| must stay under 524288.
    const std::int32_t dx = p.x - c.x, dy = p.y - c.y;
    const std::int32_t co = Cos(angle), si = Sin(angle);
    out.x = c.x + ((dx * co - dy * si) >> SINE_SHIFT);
    out.y = c.y + ((dx * si + dy * co) >> SINE_SHIFT);
}

void CFMath::FloorDivMod(std::int32_t n, std::int32_t d, std::int32_t& q, std::int32_t& r)
{
    if (d <= 0) {
        q = r = 0;
        return;
    }
    if (n >= 0) {
        q = n / d;
        r = n % d;
        return;
    }
    // Widened because the lowest 32-bit value has no positive counterpart in 32 bits. For -7 / 3,
    // the truncated -2 with rest 1 becomes -3 with rest 2.
    const std::int64_t magnitude = -static_cast<std::int64_t>(n);
    std::int64_t quotient = -(magnitude / d);
    std::int64_t remainder = magnitude % d;
    if (remainder != 0) {
        quotient -= 1;
        remainder = d - remainder;
    }
    q = static_cast<std::int32_t>(quotient);
    r = static_cast<std::int32_t>(remainder);
}

std::int32_t CFMath::FastDiv(std::int32_t n, std::int32_t d) const
{
    if (d < 1 || d >= RECIPROCAL_COUNT)
        return 0;
    const std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    // The reciprocal is rounded down, so this estimate can be one short: 7 / 7 first gives 0, and
    // the leftover 7 then raises it to 1.
    std::uint32_t q = static_cast<std::uint32_t>(
        (static_cast<std::uint64_t>(m) * static_cast<std::uint32_t>(m_reciprocal[d])) >> 32);
    if (m - static_cast<std::uint32_t>(d) * q >= static_cast<std::uint32_t>(d))
        q += 1;
    return n >= 0 ? static_cast<std::int32_t>(q) : -static_cast<std::int32_t>(q);
}

// The state is stored scrambled, so passing GetRandomSeed's value back in here does not resume the
// sequence.
void CFMath::SetRandomSeed(std::uint64_t seed) { m_seed = (seed ^ RANDOM_MULTIPLIER) & RANDOM_MASK; }

std::int32_t CFMath::NextRandom(int bits)
{
    // The product may wrap at 64 bits, since the mask keeps only the low 48. With bits at 32 the
    // result can be negative.
    m_seed = (m_seed * RANDOM_MULTIPLIER + RANDOM_INCREMENT) & RANDOM_MASK;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_seed >> (48 - bits)));
}

} // namespace lumora
