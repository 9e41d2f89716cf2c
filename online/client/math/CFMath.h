#pragma once

// The toolkit's older integer maths: 1.12 sines (4096 per turn, like GLT
// angles), floor and reciprocal-table division, and a 48-bit linear
// congruential random generator.

#include <cstdint>

namespace lumora {

class CFMath
{
public:
    struct Point2D
    {
        std::int32_t x;
        std::int32_t y;
    };

    CFMath();
    virtual ~CFMath() {}

    // Sine and cosine in 1.12 (4096 = 1).
    static std::int32_t Sin(std::int32_t angle);
    static std::int32_t Cos(std::int32_t angle);
    // p turned about c by the angle.
    static void Rotate(Point2D& out, const Point2D& p, const Point2D& c, std::int32_t angle);
    // q rounded down and 0 <= r < d, for d > 0; q = r = 0 otherwise.
    static void FloorDivMod(std::int32_t n, std::int32_t d, std::int32_t& q, std::int32_t& r);
    // n / d truncated toward zero through the reciprocal table, d from 1 to
    // 4096; 0 for any other d.
    std::int32_t FastDiv(std::int32_t n, std::int32_t d) const;

    void SetRandomSeed(std::uint64_t seed);
    // The next `bits` high bits of the 48-bit state.
    std::int32_t NextRandom(int bits);
    std::uint64_t GetRandomSeed() const { return m_seed; }

    static const std::uint16_t m_sinTable[1025];

private:
    static constexpr int RECIPROCAL_COUNT = 4097;

    std::int32_t m_reciprocal[RECIPROCAL_COUNT];
    std::uint64_t m_seed;
};

} // namespace lumora
