/*
 * Checks the packed 32-bit colour and its float counterpart through literal words and channel
 * values. The tests build on each other: byte layout comes first, then setters, the exchange form
 * with red and blue swapped, ordering, blending and conversion to and from floats. Most
 * expectations compare the whole word, so a stray bit in a neighbouring channel fails too. The
 * constructor takes alpha first, while the float colour takes alpha last, which matters when
 * reading the tables.
 */
#include "core/SColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace vuz;
using vuz::video::SColor;
using vuz::video::SColorf;

static_assert(sizeof(SColor) == 4, "SColor is one 32-bit word");

TEST(ColorTest, ChannelsSitInGLByteOrder)
{
    // Four different channel values make any swapped pair visible. Red fills the lowest byte and
    // alpha the highest.
    const SColor c(0x44, 0x11, 0x22, 0x33); // alpha, red, green, blue
    EXPECT_EQ(0x44332211u, c.color);
    EXPECT_EQ(0x11u, c.getRed());
    EXPECT_EQ(0x22u, c.getGreen());
    EXPECT_EQ(0x33u, c.getBlue());
    EXPECT_EQ(0x44u, c.getAlpha());

    // In memory: red, green, blue, alpha, as GL takes unsigned-byte colours.
    u8 bytes[4];
    // The byte order seen here follows from the word only on a little-endian machine, where
    // 0x44332211 is stored as 11 22 33 44.
    std::memcpy(bytes, &c, sizeof(bytes));
    EXPECT_EQ(0x11, bytes[0]);
    EXPECT_EQ(0x22, bytes[1]);
    EXPECT_EQ(0x33, bytes[2]);
    EXPECT_EQ(0x44, bytes[3]);
}

TEST(ColorTest, WordConstructorStoresUnchanged)
{
    const u32 words[] = {0u, 0xffffffffu, 0xff000000u, 0x80ff0001u, 0x12345678u};
    for (u32 w : words) {
        EXPECT_EQ(w, SColor(w).color);
        SColor c;
        c.set(w);
        EXPECT_EQ(w, c.color);
    }
    EXPECT_EQ(0u, SColor().color);
}

TEST(ColorTest, ChannelSettersTouchOnlyTheirByte)
{
    struct Case { void (SColor::*setter)(u32); u32 expected; };
    const Case cases[] = {
        {&SColor::setRed, 0x443322abu},
        {&SColor::setGreen, 0x4433ab11u},
        {&SColor::setBlue, 0x44ab2211u},
        {&SColor::setAlpha, 0xab332211u},
    };
    for (const Case& c : cases) {
        // Each case starts from a fresh word, so exactly one byte may differ: setGreen(0xab) turns
        // 0x44332211 into 0x4433ab11.
        SColor color(0x44332211u);
        (color.*c.setter)(0xab);
        EXPECT_EQ(c.expected, color.color);
    }

    SColor c;
    c.set(255, 1, 2, 3);
    EXPECT_EQ(0xff030201u, c.color);

    // Values beyond a byte do not spill into their neighbours.
    EXPECT_EQ(0xff0000ffu, SColor(0x1ff, 0x1ff, 0x100, 0x200).color);
    SColor spill(0u);
    // 0x1ff is cut to 0xff before it is shifted; otherwise its ninth bit would land in blue as
    // 0x00010000.
    spill.setGreen(0x1ff);
    EXPECT_EQ(0x0000ff00u, spill.color);
}

TEST(ColorTest, ExchangeFormSwapsRedAndBlue)
{
    const SColor opaqueRed(255, 255, 0, 0);
    EXPECT_EQ(0xff0000ffu, opaqueRed.color);
    EXPECT_EQ(0xffff0000u, opaqueRed.toA8R8G8B8());

    const SColor fromArgb = SColor::fromA8R8G8B8(0x80ff0000u);
    EXPECT_EQ(128u, fromArgb.getAlpha());
    EXPECT_EQ(255u, fromArgb.getRed());
    EXPECT_EQ(0u, fromArgb.getGreen());
    EXPECT_EQ(0u, fromArgb.getBlue());

    // The stored word is 0x12785634. Going out and back swaps red and blue twice, which must
    // restore it.
    const SColor mixed(0x12, 0x34, 0x56, 0x78);
    EXPECT_EQ(0x12345678u, mixed.toA8R8G8B8());
    EXPECT_EQ(mixed.color, SColor::fromA8R8G8B8(mixed.toA8R8G8B8()).color);
}

TEST(ColorTest, ComparisonUsesTheWholeWord)
{
    EXPECT_TRUE(SColor(1, 2, 3, 4) == SColor(1, 2, 3, 4));
    EXPECT_TRUE(SColor(1, 2, 3, 4) != SColor(1, 2, 3, 5));
    // Less-than compares the word, so blue outranks red.
    EXPECT_TRUE(SColor(0, 255, 0, 0) < SColor(0, 0, 0, 1));
    // The words are 0x00010000 for blue 1 and 0x000000ff for red 255.
    EXPECT_FALSE(SColor(0, 0, 0, 1) < SColor(0, 255, 0, 0));
}

TEST(ColorTest, Interpolation)
{
    const SColor red(255, 255, 0, 0);
    const SColor black(255, 0, 0, 0);

    // The factor d is the weight of the starting colour, so 1 returns from and 0 returns to.
    struct Case { SColor from; SColor to; f32 d; SColor expected; };
    const Case cases[] = {
        // 255 + 0.75 * (0 - 255) = 63.75, truncated.
        {red, black, 0.25f, SColor(255, 63, 0, 0)},
        {red, black, 1.0f, red},
        {red, black, 0.0f, black},
        // d is clamped to [0, 1].
        {red, black, 1.5f, red},
        {red, black, -2.0f, black},
        {SColor(0, 100, 0, 10), SColor(200, 201, 255, 0), 0.5f, SColor(100, 150, 127, 5)},
        {SColor(10, 20, 30, 40), SColor(10, 20, 30, 40), 0.3f, SColor(10, 20, 30, 40)},
        {black, red, 0.25f, SColor(255, 191, 0, 0)},
    };
    for (const Case& c : cases) {
        const SColor result = c.from.getInterpolated(c.to, c.d);
        EXPECT_EQ(c.expected.color, result.color) << std::hex << c.from.color << " -> " << c.to.color << " at " << c.d;
    }

    // A NaN factor must not produce an undefined conversion.
    const SColor nan = red.getInterpolated(black, std::numeric_limits<f32>::quiet_NaN());
    // Either end is accepted, because which one comes out depends on how the clamp compares a NaN.
    EXPECT_TRUE(nan == red || nan == black);
}

TEST(ColorTest, FloatColour)
{
    const SColorf byDefault;
    EXPECT_EQ(0.0f, byDefault.r);
    EXPECT_EQ(0.0f, byDefault.g);
    EXPECT_EQ(0.0f, byDefault.b);
    EXPECT_EQ(1.0f, byDefault.a);

    const SColorf red(SColor(0xff0000ffu));
    EXPECT_EQ(1.0f, red.r);
    EXPECT_EQ(0.0f, red.g);
    EXPECT_EQ(0.0f, red.b);
    EXPECT_EQ(1.0f, red.a);

    // Alpha comes first here: 51 / 255 = 0.2, red 102 / 255 = 0.4 and green 204 / 255 = 0.8.
    const SColorf mixed = SColor(51, 102, 204, 0).toSColorf();
    EXPECT_FLOAT_EQ(0.4f, mixed.r);
    EXPECT_FLOAT_EQ(0.8f, mixed.g);
    EXPECT_EQ(0.0f, mixed.b);
    EXPECT_FLOAT_EQ(0.2f, mixed.a);
}

TEST(ColorTest, FloatToByteTruncates)
{
    struct Case { SColorf in; SColor expected; };
    // Channels are scaled by 255 and truncated: 0.5 gives 127.5, so 127. Beyond 1 the integer
    // wraps: 1.5 gives 382, whose low byte is 126.
    const Case cases[] = {
        {SColorf(1.0f, 0.5f, 0.0f, 1.0f), SColor(255, 255, 127, 0)},
        {SColorf(0.999f, 0.004f, 0.003f, 0.5f), SColor(127, 254, 1, 0)},
        // Negative values give 0; values past 1 keep the low byte of their integer.
        {SColorf(-0.5f, 1.5f, 2.0f, 0.0f), SColor(0, 0, 126, 254)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected.color, c.in.toSColor().color) << std::hex << c.expected.color;

    const f32 nan = std::numeric_limits<f32>::quiet_NaN();
    EXPECT_EQ(0u, SColorf(nan, nan, nan, nan).toSColor().color);
    EXPECT_EQ(0xffu, SColorf(1e30f, 0.0f, 0.0f, 0.0f).toSColor().color);
}

TEST(ColorTest, EveryChannelValueSurvivesFloatRoundTrip)
{
    // Division by 255 may round down slightly, and truncation would then lose a whole step, so all
    // 256 values are tried.
    for (u32 v = 0; v < 256; ++v) {
        const SColor c(v, v, 255 - v, v / 2);
        EXPECT_EQ(c.color, SColorf(c).toSColor().color) << v;
    }
}
