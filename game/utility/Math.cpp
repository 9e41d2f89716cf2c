/*
 * Keeps two independent generators in static state: a 48-bit one behind the integer draws, and a
 * small one with rotating moduli behind the float draws. The Rand overloads and the table draws
 * all end in NextRandom, so they share one sequence and an added or dropped call shifts the
 * results after it. InitRandomTable has to fill the table before GetRandFromTable takes values
 * out. The segment test at the end is separate and uses no state.
 */
#include "utility/Math.h"

#include "common/base/GameAssert.h"

#include <climits>

namespace {

const std::uint64_t RANDOM_MULTIPLIER = 0x5DEECE66DULL;
const std::uint64_t RANDOM_INCREMENT = 0xBULL;
const std::uint64_t RANDOM_MASK = (1ULL << 48) - 1;

} // namespace

std::uint64_t Math::m_randomSeed = 0;
int Math::sRadomTable[256];
int Math::sRandomTableSize = 0;
int Math::s_Random_k = 0;
int Math::s_RandTableIndexF = 0;
const int Math::s_RandTable[16] = {29819, 29833, 29837, 29851, 29863, 29867, 29873, 29879,
                                   29881, 29917, 29921, 29927, 29947, 29959, 29983, 29989};

unsigned Math::NextRandom(int bits)
{
    // Outside 0 ... 48 the shift would be undefined.
    if (bits < 0)
        bits = 0;
    else if (bits > 48)
        bits = 48;
    // The product may wrap at 64 bits without harm, since the mask keeps only the low 48. From
    // state 0 the next state is 11, whose top 32 bits are 0.
    m_randomSeed = (m_randomSeed * RANDOM_MULTIPLIER + RANDOM_INCREMENT) & RANDOM_MASK;
    return static_cast<unsigned>(m_randomSeed >> (48 - bits));
}

int Math::Rand(int a, int b, int)
{
    const int lo = a < b ? a : b;
    const int hi = a < b ? b : a;
    // Equal bounds return without a draw, so the sequence does not advance.
    if (lo == hi)
        return lo;

    // Unsigned, because hi - lo may exceed INT_MAX. Rand(5, -2) has lo -2 and range 8; a draw of
    // 11 gives offset 3 and the result 1.
    const unsigned range = static_cast<unsigned>(hi) - static_cast<unsigned>(lo) + 1u;
    const unsigned r = NextRandom(32);
    // The full 32-bit span wraps the range to 0: every value is in it.
    const unsigned offset = range == 0 ? r : r % range;
    return static_cast<int>(static_cast<unsigned>(lo) + offset);
}

int Math::Rand()
{
    const int r = static_cast<int>(NextRandom(32));
    // -INT_MIN does not exist; the nearest non-negative value stands in for it.
    if (r == INT_MIN)
        return INT_MAX;
    return r < 0 ? -r : r;
}

int Math::Rand(int n)
{
    return Rand(0, n, 0);
}

void Math::SetRandomSeed(std::int64_t value)
{
    // The XOR means that seed 0 starts from the multiplier, not from the state 0 that ResetRandom
    // sets, so the two give different sequences.
    m_randomSeed = (static_cast<std::uint64_t>(value) ^ RANDOM_MULTIPLIER) & RANDOM_MASK;
}

void Math::InitRandomTable(int lo, int hi)
{
    // Counted wide, so no pair of ints overflows the size.
    const long long size = static_cast<long long>(hi) - lo + 1;
    // The clamp keeps the fill inside the array; reversed bounds such as 5 and 3 count as -1 and
    // leave the table empty.
    sRandomTableSize = size < 0 ? 0 : (size > 256 ? 256 : static_cast<int>(size));
    GAME_ASSERT(sRandomTableSize < 256);
    for (int i = 0; i < sRandomTableSize; ++i)
        sRadomTable[i] = lo + i;
}

int Math::GetRandFromTable(int)
{
    // Each draw shrinks the table, so it must be filled again once all its values are taken.
    GAME_ASSERT(sRandomTableSize > 0);
    const int i = Rand(0, sRandomTableSize - 1, 0);
    const int value = sRadomTable[i];
    // The last value fills the gap, so no shifting is needed: taking 3 from {3, 4, 5} leaves {5,
    // 4}.
    sRadomTable[i] = sRadomTable[sRandomTableSize - 1];
    --sRandomTableSize;
    return value;
}

float Math::RandFloat(float x)
{
    if (x == 0.0f)
        return 0.0f;

    const int modulus = s_RandTable[s_RandTableIndexF];
    // k is at most 29989, so the product stays below 540 million and fits an int. From the reset
    // state, k becomes 20879 % 29819 + 1 = 20880, a fraction of about 0.70.
    s_Random_k = (s_Random_k * 17959 + 20879) % modulus + 1;
    s_RandTableIndexF = (s_RandTableIndexF + 1) % 16;
    // k is 1 ... modulus, so (k - 1) / modulus is uniform in [0, 1).
    return static_cast<float>(s_Random_k - 1) / static_cast<float>(modulus) * x;
}

float Math::GetRandomFloat(float a, float b)
{
    if (a >= b)
        return a;
    return a + RandFloat(1.0f) * (b - a);
}

float Math::multiply(const vuz::core::vector2d<float>& a, const vuz::core::vector2d<float>& b,
                     const vuz::core::vector2d<float>& c)
{
    // Zero when the three points lie on one line; otherwise the sign tells on which side of the
    // line from c to a the point b lies.
    return (a.X - c.X) * (b.Y - c.Y) - (b.X - c.X) * (a.Y - c.Y);
}

bool Math::inter_SS(const vuz::core::vector2d<float>& p1, const vuz::core::vector2d<float>& p2,
                    const vuz::core::vector2d<float>& p3, const vuz::core::vector2d<float>& p4)
{
    auto maxOf = [](float u, float v) { return u > v ? u : v; };
    auto minOf = [](float u, float v) { return u < v ? u : v; };

    // The bounding boxes must overlap first: collinear segments such as (0,0)-(1,0) and
    // (2,0)-(3,0) make every product 0 and would otherwise count as meeting. The swapped arguments
    // make a product non-negative when the two ends of one segment lie on opposite sides of the
    // other's line, or on it.
    return maxOf(p1.X, p2.X) >= minOf(p3.X, p4.X) && maxOf(p3.X, p4.X) >= minOf(p1.X, p2.X) &&
           maxOf(p1.Y, p2.Y) >= minOf(p3.Y, p4.Y) && maxOf(p3.Y, p4.Y) >= minOf(p1.Y, p2.Y) &&
           multiply(p3, p2, p1) * multiply(p2, p4, p1) >= 0.0f && multiply(p1, p4, p3) * multiply(p4, p2, p3) >= 0.0f;
}

void Math::ResetRandom()
{
    // The draw table is left alone: values already taken out stay out until InitRandomTable runs.
    m_randomSeed = 0;
    s_Random_k = 0;
    s_RandTableIndexF = 0;
}
