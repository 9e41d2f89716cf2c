#include "core/fast_atof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using vuz::c8;
using vuz::f32;
using vuz::u32;
using vuz::core::fast_atof;
using vuz::core::fast_atof_move;
using vuz::core::fast_atof_table;

namespace {

struct AtofCase
{
    const c8* text;
    f32 expected;
    u32 consumed;
};

// Both forms give the value (a NaN equals nothing); the moving form stops
// after the characters it read.
template <std::size_t N>
void expectReadings(const AtofCase (&cases)[N])
{
    for (const AtofCase& c : cases) {
        SCOPED_TRACE(c.text);
        f32 value = -99.f;
        const c8* end = fast_atof_move(c.text, value);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(static_cast<u32>(end - c.text), c.consumed);
        EXPECT_FLOAT_EQ(fast_atof(c.text), c.expected);
    }
}

TEST(FastAtof, ReadsTheSpecifiedSubsetOfDecimalText)
{
    const AtofCase cases[] = {
        {"-12.5", -12.5f, 5},
        {"3.", 3.f, 2},
        {".5", 0.5f, 2},
        {"1.5e2", 150.f, 5},
        {"1.5e-2", 0.015f, 6},
        {"-1.5e2", -150.f, 6},
        {"42", 42.f, 2},
        {"0.1234567891", 0.1234567891f, 12},
        // Exponents need a '.' before them and a lower-case 'e'.
        {"15e3", 15.f, 2},
        {"2.5E3", 2.5f, 3},
        // '+' is not a sign.
        {"+2", 0.f, 0},
        {"", 0.f, 0},
        {"x1", 0.f, 0},
        {"-", 0.f, 1},
        {"7 8", 7.f, 1},
        {"1.5e", 1.5f, 4},
        {"1.5e-", 1.5f, 5},
        {"2.5e-3,", 0.0025f, 6},
        {"1.5e+2", 1.5f, 4},
    };
    expectReadings(cases);
}

TEST(FastAtof, DecimalsBeyondFifteenAreReadButIgnored)
{
    const AtofCase cases[] = {
        {"1.00000000000000000000", 1.f, 22},
        {"0.00000000000000012345", 0.f, 22},
        {"-3.00000000000000000009", -3.f, 23},
        // The exponent after the long decimals still applies.
        {"7.00000000000000000000e2", 700.f, 24},
    };
    expectReadings(cases);
}

TEST(FastAtof, LongNumbersComeOutRightToFloatPrecision)
{
    const f32 largest = 18446744073709551615.f;
    const AtofCase cases[] = {
        // Ten to fifteen decimals overflow a 32-bit accumulator.
        {"0.30000000001", 0.3f, 13},
        {"0.1234567890123", 0.1234567890123f, 15},
        {"0.000000000123456", 1.23456e-10f, 17},
        {"-2.500000000000001", -2.5f, 18},
        {"12345.678901234", 12345.678901234f, 15},
        // Integer parts beyond 32 bits.
        {"4294967295", 4294967295.f, 10},
        {"4294967296", 4294967296.f, 10},
        {"10000000000", 1e10f, 11},
        {"-98765432109876.5", -98765432109876.5f, 17},
        {"18446744073709551615", largest, 20},
        // Beyond what any accumulator holds the integer part is still read
        // whole: the largest float, as saved with six decimals, comes back;
        // beyond it the largest float is read.
        {"123456789012345678901234567890", 1.2345678901234568e29f, 30},
        {"18446744073709551616.5", largest, 22},
        {"340282346638528859811704183484516925440.000000", std::numeric_limits<f32>::max(), 46},
        {"-340282346638528859811704183484516925440", -std::numeric_limits<f32>::max(), 40},
        {"1000000000000000000000000000000000000000", std::numeric_limits<f32>::max(), 40},
    };
    expectReadings(cases);
}

TEST(FastAtof, ExponentExtremesGiveZeroOrInfinityNeverNaN)
{
    const f32 inf = std::numeric_limits<f32>::infinity();
    const AtofCase cases[] = {
        // A zero mantissa is zero whatever the exponent.
        {"0.0e99", 0.f, 6},
        {"-0.0e99", 0.f, 7},
        {"0.e400", 0.f, 6},
        {"0.000e-99999999999999999999", 0.f, 27},
        {"0.0e99999999999999999999", 0.f, 24},
        // A small mantissa brings a large exponent back into range.
        {"0.001e39", 1e36f, 8},
        {"0.000001e44", 1e38f, 11},
        {"1.0e40", inf, 6},
        {"-1.0e40", -inf, 7},
        {"1.5e-50", 0.f, 7},
        // Exponents too long for the accumulator saturate instead of wrapping.
        {"1.0e4294967297", inf, 14},
        {"2.0e-4294967297", 0.f, 15},
    };
    expectReadings(cases);
}

TEST(FastAtof, NullTextReadsAsZero)
{
    f32 value = -99.f;
    EXPECT_EQ(fast_atof_move(nullptr, value), nullptr);
    EXPECT_EQ(value, 0.f);
    EXPECT_EQ(fast_atof(nullptr), 0.f);
}

TEST(FastAtof, TableScalesByNegativePowersOfTenWithZeroFirst)
{
    EXPECT_EQ(fast_atof_table[0], 0.f);
    for (int i = 1; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(fast_atof_table[i], static_cast<f32>(std::pow(10.0, -i)));
    }
}

} // namespace
