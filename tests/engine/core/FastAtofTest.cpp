#include "core/fast_atof.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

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
    for (const AtofCase& c : cases) {
        SCOPED_TRACE(c.text);
        f32 value = -99.f;
        const c8* end = fast_atof_move(c.text, value);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(static_cast<u32>(end - c.text), c.consumed);
        EXPECT_FLOAT_EQ(fast_atof(c.text), c.expected);
    }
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
    for (const AtofCase& c : cases) {
        SCOPED_TRACE(c.text);
        f32 value = -99.f;
        const c8* end = fast_atof_move(c.text, value);
        EXPECT_FLOAT_EQ(value, c.expected);
        EXPECT_EQ(static_cast<u32>(end - c.text), c.consumed);
    }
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
