/*
 * Checks the random number and plane geometry helpers of Math against values worked out in
 * advance. The integer draws come from a 48-bit state that moves on with each draw, while the
 * float draws step a generator of their own, and both outlive a single test. The fixture therefore
 * puts them back before each random test, and a test that expects the same numbers twice resets
 * again in between. The geometry tests keep no state and need no fixture.
 */
#include "utility/Math.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <set>

namespace {

using Point = vuz::core::vector2d<float>;

// Every test starts from the generators' state at program start.
class MathRandom : public testing::Test
{
protected:
    void SetUp() override { Math::ResetRandom(); }
};

using MathRandomDeathTest = MathRandom;

TEST_F(MathRandom, RandFollowsTheSequenceFromProgramStart)
{
    const int expected[] = {0, 4232237, 178803790, 758674372, 1565954732};
    for (int value : expected)
        EXPECT_EQ(Math::Rand(), value);
}

TEST_F(MathRandom, BoundedRandFollowsTheSequenceInEitherArgumentOrder)
{
    // Both bounds can come up, so the draw is taken modulo 11, not 10: 4232237 % 11 is 9,
    // 178803790 % 11 is 0 and 758674372 % 11 is 5.
    const int expected[] = {0, 9, 0, 5, 1};
    for (int value : expected)
        EXPECT_EQ(Math::Rand(0, 10, 0), value);

    Math::ResetRandom();
    for (int value : expected)
        EXPECT_EQ(Math::Rand(10, 0, 0), value);

    Math::ResetRandom();
    for (int value : expected)
        EXPECT_EQ(Math::Rand(10), value);
}

TEST_F(MathRandom, EmptyRangeReturnsItsBoundWithoutDrawing)
{
    EXPECT_EQ(Math::Rand(5, 5, 0), 5);
    EXPECT_EQ(Math::Rand(-7, -7, 0), -7);
    // Had either call above drawn, the sequence would already be past its first value, 0.
    EXPECT_EQ(Math::Rand(), 0);
    EXPECT_EQ(Math::Rand(), 4232237);
}

TEST_F(MathRandom, BoundedRandStaysInRange)
{
    for (int i = 0; i < 2000; ++i) {
        const int v = Math::Rand(-3, 3, 0);
        ASSERT_GE(v, -3);
        ASSERT_LE(v, 3);
    }
}

TEST_F(MathRandom, FullIntRangeTakesTheDrawAsIs)
{
    // The span of 2^32 values does not fit in 32 bits, so the draw is added to the lower bound
    // without a remainder: 0 first, then 4232237, as nothing resets the state between the calls.
    EXPECT_EQ(Math::Rand(INT_MIN, INT_MAX, 0), INT_MIN);
    EXPECT_EQ(Math::Rand(INT_MAX, INT_MIN, 0), INT_MIN + 4232237);
}

TEST_F(MathRandom, NextRandomReturnsTheTopBitsOfThe48BitState)
{
    EXPECT_EQ(Math::NextRandom(48), 11u); // 0 * multiplier + 11
    Math::ResetRandom();
    // A draw of n bits is the state shifted right by 48 - n: the first state, 11, shifted by 16
    // leaves 0.
    EXPECT_EQ(Math::NextRandom(32), 0u);
    EXPECT_EQ(Math::NextRandom(32), 4232237u);
    EXPECT_EQ(Math::NextRandom(1), 0u); // 178803790 has its top bit clear
    // Arguments past 48 are held at 48 rather than shifting by a negative count.
    Math::ResetRandom();
    EXPECT_EQ(Math::NextRandom(64), 11u);
}

TEST_F(MathRandom, SeedIsXoredWithTheMultiplier)
{
    // These draws move the state on, so the sequence starts over below only if the seed really
    // sets it. The multiplier XORed with itself gives 0, the state at program start.
    Math::Rand();
    Math::Rand();
    Math::SetRandomSeed(0x5DEECE66DLL);
    EXPECT_EQ(Math::Rand(), 0);
    EXPECT_EQ(Math::Rand(), 4232237);
}

// The draw 0x80000000 is INT_MIN as a signed value, whose negation does not exist.
TEST_F(MathRandom, DrawOfIntMinGivesIntMax)
{
    const std::uint64_t multiplier = 0x5DEECE66DULL;
    const std::uint64_t mask = (1ULL << 48) - 1;
    // Newton's iteration for the inverse modulo a power of two. An odd number is its own inverse
    // modulo 8, so the start has 3 right bits and each round doubles them: 6, 12, 24, then the 48
    // needed.
    std::uint64_t inverse = multiplier;
    for (int i = 0; i < 6; ++i)
        inverse *= 2 - multiplier * inverse;
    // The top 32 of this state's 48 bits are 0x80000000. Undoing the step, state * multiplier +
    // 0xB, gives the state to start from.
    const std::uint64_t next = 0x800000000000ULL;
    const std::uint64_t previous = ((next - 0xB) * inverse) & mask;

    // Seeding XORs with the multiplier, so the XOR here cancels out and leaves the previous state
    // itself.
    Math::SetRandomSeed(static_cast<std::int64_t>(previous ^ multiplier));
    EXPECT_EQ(Math::Rand(), INT_MAX);
}

TEST_F(MathRandom, TableDrawsEveryValueOnce)
{
    struct Case
    {
        int lo;
        int hi;
    };
    // The last range holds 255 values, the most a table takes.
    for (const Case& c : {Case{10, 19}, Case{-5, -5}, Case{0, 254}}) {
        SCOPED_TRACE(c.lo);
        Math::InitRandomTable(c.lo, c.hi);
        std::set<int> drawn;
        for (int i = c.lo; i <= c.hi; ++i) {
            const int v = Math::GetRandFromTable(0);
            EXPECT_GE(v, c.lo);
            EXPECT_LE(v, c.hi);
            drawn.insert(v);
        }
        EXPECT_EQ(drawn.size(), static_cast<std::size_t>(c.hi - c.lo + 1));
    }
}

TEST_F(MathRandomDeathTest, TableDrawWhenEmptyIsFatal)
{
    Math::InitRandomTable(3, 3);
    EXPECT_EQ(Math::GetRandFromTable(0), 3);
    EXPECT_DEATH(Math::GetRandFromTable(0), "sRandomTableSize > 0");
    // An upper bound one below the lower makes a table of size 0, which is accepted until
    // something is drawn from it.
    Math::InitRandomTable(1, 0);
    EXPECT_DEATH(Math::GetRandFromTable(0), "sRandomTableSize > 0");
}

TEST_F(MathRandomDeathTest, TableOf256OrMoreValuesIsFatal)
{
    EXPECT_DEATH(Math::InitRandomTable(0, 255), "sRandomTableSize < 256");
    // Counted in 32 bits this range would wrap to 0 values and pass the limit.
    EXPECT_DEATH(Math::InitRandomTable(INT_MIN, INT_MAX), "sRandomTableSize < 256");
}

TEST_F(MathRandom, RandFloatScalesAFractionBelowOne)
{
    EXPECT_EQ(Math::RandFloat(0.0f), 0.0f);
    // The first step: k = 20879 mod 29819 + 1, fraction (k - 1) / 29819.
    EXPECT_FLOAT_EQ(Math::RandFloat(2.0f), 2.0f * 20879.0f / 29819.0f);

    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 5000; ++i) {
        const float f = Math::RandFloat(1.0f);
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
        lowest = f < lowest ? f : lowest;
        highest = f > highest ? f : highest;
    }
    EXPECT_LT(lowest, 0.05f);
    EXPECT_GT(highest, 0.95f);
}

TEST_F(MathRandom, RandomFloatLiesBetweenItsBounds)
{
    // Equal or reversed bounds give back the first one.
    EXPECT_EQ(Math::GetRandomFloat(3.0f, 3.0f), 3.0f);
    EXPECT_EQ(Math::GetRandomFloat(5.0f, 1.0f), 5.0f);
    // Neither call above advanced the generator.
    EXPECT_FLOAT_EQ(Math::GetRandomFloat(1.0f, 3.0f), 1.0f + 2.0f * 20879.0f / 29819.0f);
    for (int i = 0; i < 1000; ++i) {
        const float f = Math::GetRandomFloat(-2.0f, 2.0f);
        ASSERT_GE(f, -2.0f);
        ASSERT_LT(f, 2.0f);
    }
}

TEST(MathGeometry, MultiplyIsTheCrossProductAroundC)
{
    EXPECT_EQ(Math::multiply(Point(1, 0), Point(0, 1), Point(0, 0)), 1.0f);
    EXPECT_EQ(Math::multiply(Point(0, 1), Point(1, 0), Point(0, 0)), -1.0f);
    // Seen from (2, 2) the points are (3, 0) and (0, 2), and 3 * 2 - 0 * 0 = 6.
    EXPECT_EQ(Math::multiply(Point(5, 2), Point(2, 4), Point(2, 2)), 6.0f);
    EXPECT_EQ(Math::multiply(Point(1, 1), Point(3, 3), Point(2, 2)), 0.0f);
}

TEST(MathGeometry, SegmentIntersection)
{
    struct Case
    {
        const char* name;
        Point p1, p2, p3, p4;
        bool meet;
    };
    // Neither test is enough alone: cross products are all 0 for "collinear apart", where only the
    // boxes tell, while overlapping boxes still need the cross products.
    const Case cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true},
        {"T touching", {0, 0}, {2, 0}, {1, 0}, {1, 5}, true},
        {"shared end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true},
        {"collinear overlapping", {0, 0}, {2, 0}, {1, 0}, {3, 0}, true},
        {"collinear end to end", {0, 0}, {1, 0}, {1, 0}, {2, 0}, true},
        {"collinear apart", {0, 0}, {1, 0}, {2, 0}, {3, 0}, false},
        {"parallel", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false},
        {"near miss of a T", {0, 0}, {2, 0}, {1, 0.1f}, {1, 5}, false},
        {"boxes overlap, lines meet beyond the end", {0, 0}, {2, 2}, {2, 0}, {1.2f, 0.8f}, false},
        {"boxes apart", {0, 0}, {1, 1}, {3, 0}, {2, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer does not depend on the order of the segments or of their ends.
        EXPECT_EQ(Math::inter_SS(c.p1, c.p2, c.p3, c.p4), c.meet);
        EXPECT_EQ(Math::inter_SS(c.p2, c.p1, c.p3, c.p4), c.meet);
        EXPECT_EQ(Math::inter_SS(c.p1, c.p2, c.p4, c.p3), c.meet);
        EXPECT_EQ(Math::inter_SS(c.p3, c.p4, c.p1, c.p2), c.meet);
    }
}

} // namespace
