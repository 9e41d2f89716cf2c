/*
 * Pins down the drawing state held by RenderFX: its defaults, what resets and copies keep, the
 * fixed-point scales and the per-corner colours. expectDefaults and scramble work as a pair: one
 * moves the fields away from their defaults, the other confirms that construction or Reset gives
 * the defaults back. The remaining tests set values through the methods and compare the stored
 * integers as well as what the getters return, since rounding happens on storing.
 */
#include "common/draw2d/RenderFX.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vuz;

namespace {

// The rotation value is left out, because Reset keeps it; just the flag that enables it is checked
// here. Callers compare m_rotation themselves.
void expectDefaults(const RenderFX& fx)
{
    // If SETTING_COUNT grows, the extra entries here become 0, so a new setting with another
    // default needs its value added.
    const s32 settings[PixelFX::SETTING_COUNT] = {1, 0, 0, 7, 0, 1};
    for (int i = 0; i < PixelFX::SETTING_COUNT; ++i)
        EXPECT_EQ(fx.m_settings[i], settings[i]) << "setting " << i;
    EXPECT_EQ(fx.m_depth, 0.0f);
    for (int i = 0; i < RenderFX::CORNER_COUNT; ++i) {
        EXPECT_EQ(fx.m_colors[i], 0xFFFFFFFFu) << "corner " << i;
        EXPECT_EQ(fx.m_texCoordOffset[i], 0.0f) << "corner " << i;
    }
    EXPECT_EQ(fx.m_alpha, 1.0f);
    // 0x10000 is 1.0 with sixteen fraction bits.
    EXPECT_EQ(fx.m_scaleX, 0x10000u);
    EXPECT_EQ(fx.m_scaleY, 0x10000u);
    EXPECT_EQ(fx.GetScaleX(), 1.0f);
    EXPECT_EQ(fx.m_pivotX, 0.0f);
    EXPECT_EQ(fx.m_pivotY, 0.0f);
    EXPECT_EQ(fx.m_flags, 0u);
    EXPECT_FALSE(fx.IsRotated());
    EXPECT_EQ(fx.m_moduleFlags, 0);
    EXPECT_EQ(fx.m_spareInt, 0);
    EXPECT_EQ(fx.m_spareFloats[0], 1.0f);
    EXPECT_EQ(fx.m_spareFloats[1], 1.0f);
    for (s32 value : fx.m_spareInts)
        EXPECT_EQ(value, 0);
    EXPECT_EQ(fx.m_spareLevels[0], 255);
    EXPECT_EQ(fx.m_spareLevels[1], 255);
    EXPECT_EQ(fx.m_spareFloat, 0.0f);
    EXPECT_EQ(fx.m_spareByte, 1);
}

// Every field away from its default.
void scramble(RenderFX& fx)
{
    for (s32& setting : fx.m_settings)
        setting = 42;
    fx.m_depth = 3.0f;
    // Four different colours, so that a swapped or skipped corner is noticed.
    fx.SetColors(1, 2, 3, 4);
    fx.m_alpha = 0.25f;
    fx.SetScale(2.0f, 3.0f);
    fx.m_moduleFlags = 5;
    fx.m_spareInt = 6;
    // A unit quaternion, as 0.36 + 0.64 = 1. The call also raises FLAG_ROTATE in m_flags.
    fx.SetRotate(core::quaternion(0.0f, 0.0f, 0.6f, 0.8f));
    fx.m_pivotX = 7.0f;
    fx.m_pivotY = 8.0f;
    fx.m_spareFloats[0] = fx.m_spareFloats[1] = 9.0f;
    for (s32& value : fx.m_spareInts)
        value = 10;
    // Or-ed in rather than assigned, to keep the rotate flag that SetRotate has just raised.
    fx.m_flags |= 0x1;
    const float offsets[4] = {0.1f, 0.2f, 0.3f, 0.4f};
    fx.SetTexCoordOffset(offsets);
    fx.m_spareLevels[0] = fx.m_spareLevels[1] = 11;
    fx.m_spareFloat = 12.0f;
    fx.m_spareByte = 13;
}

} // namespace

TEST(RenderFX, ConstructionAndTheGlobalDefaultDrawPlain)
{
    expectDefaults(RenderFX());
    // Holds as long as no earlier test in the same process has changed the shared object.
    expectDefaults(g_rfx);
    EXPECT_EQ(RenderFX().m_rotation, core::quaternion(0.0f, 0.0f, 0.0f, 1.0f));
}

TEST(RenderFX, ResetRestoresEverythingButTheRotationItSwitchesOff)
{
    RenderFX fx;
    scramble(fx);
    fx.Reset();
    expectDefaults(fx);
    // The old quaternion survives although IsRotated() is now false, so code must check the flag
    // before using m_rotation.
    EXPECT_EQ(fx.m_rotation, core::quaternion(0.0f, 0.0f, 0.6f, 0.8f));

    // A later rotation turns it on again with the new value.
    const core::quaternion quarter(0.0f, 0.0f, 0.70710677f, 0.70710677f);
    // Sine and cosine of 45 degrees, which makes a 90 degree turn about z.
    fx.SetRotate(quarter);
    EXPECT_TRUE(fx.IsRotated());
    EXPECT_EQ(fx.m_rotation, quarter);
}

TEST(RenderFX, CopiesCarryEveryField)
{
    RenderFX fx;
    scramble(fx);
    const RenderFX copy = fx;
    // For arrays, a later element is compared, which a copy of the first element alone would miss.
    EXPECT_EQ(copy.m_settings[3], 42);
    EXPECT_EQ(copy.m_depth, 3.0f);
    EXPECT_EQ(copy.m_colors[3], 4u);
    EXPECT_EQ(copy.m_scaleY, 3u * 0x10000u);
    EXPECT_EQ(copy.m_moduleFlags, 5);
    EXPECT_EQ(copy.m_spareInt, 6);
    EXPECT_EQ(copy.m_rotation, fx.m_rotation);
    EXPECT_EQ(copy.m_pivotY, 8.0f);
    EXPECT_EQ(copy.m_spareFloats[1], 9.0f);
    EXPECT_EQ(copy.m_spareInts[3], 10);
    EXPECT_EQ(copy.m_flags, RenderFX::FLAG_ROTATE | 0x1u);
    EXPECT_EQ(copy.m_texCoordOffset[2], 0.3f);
    EXPECT_EQ(copy.m_spareLevels[1], 11);
    EXPECT_EQ(copy.m_spareFloat, 12.0f);
    EXPECT_EQ(copy.m_spareByte, 13);
}

TEST(RenderFX, ScalesAreTruncatedSixteenSixteenFixedPoint)
{
    struct Case
    {
        float factor;
        u32 stored;
    };
    // Stored value is factor x 65536 with the fraction cut off: 0.3 gives 19660.8 and so 19660,
    // while 1/131072 gives 0.5 and so 0. 1e6 exceeds 32 bits and is held at the maximum. NaN needs
    // handling of its own, since converting it to an integer is undefined in C++.
    const Case cases[] = {
        {1.0f, 0x10000u},
        {0.3f, 19660u},
        {2.5f, 0x28000u},
        {1.0f / 131072.0f, 0u},
        // Mirroring is the flags' job: a negative factor makes the module vanish.
        {-1.0f, 0u},
        // Beyond the range saturates instead of wrapping round.
        {1e6f, 0xFFFFFFFFu},
        {std::numeric_limits<float>::quiet_NaN(), 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        RenderFX fx;
        fx.SetScale(c.factor, 1.0f);
        EXPECT_EQ(fx.m_scaleX, c.stored);
        EXPECT_EQ(fx.m_scaleY, 0x10000u);
        EXPECT_EQ(fx.GetScaleX(), static_cast<float>(c.stored) / 65536.0f);

        RenderFX single;
        // The single-axis setter must leave the other axis at 1.0.
        single.SetScaleY(c.factor);
        EXPECT_EQ(single.m_scaleY, c.stored);
        EXPECT_EQ(single.m_scaleX, 0x10000u);
    }

    RenderFX fx;
    fx.SetScale(0.3f, 0.3f);
    EXPECT_FLOAT_EQ(fx.GetScaleX(), 0.29998779f);
    // 19660 / 65536 is exactly this number and fits a float, so equality holds without tolerance.
    EXPECT_EQ(fx.GetScaleY(), 0.29998779296875f);
}

TEST(RenderFX, MultiplyingScalesTruncatesTheStoredValue)
{
    RenderFX fx;
    fx.SetScale(0.3f, 1.0f);
    fx.MultiplyScale(2.0f, 0.5f);
    // Twice the stored 19660, not 0.6 x 65536 = 39321.6: the loss from the first truncation
    // carries over into each product.
    EXPECT_EQ(fx.m_scaleX, 39320u);
    EXPECT_EQ(fx.m_scaleY, 0x8000u);
    // 39320 x 0.1 = 3932.0000586 in float, truncated.
    fx.MultiplyScale(0.1f, -2.0f);
    EXPECT_EQ(fx.m_scaleX, 3932u);
    // A negative product is held at 0, just as SetScale does with a negative factor.
    EXPECT_EQ(fx.m_scaleY, 0u);
}

TEST(RenderFX, AlphaBelowOneReplacesTheAlphaByteOfEveryCorner)
{
    // Corners with alpha bytes of their own; the colours are reordered for
    // the vertices (red to the low byte).
    const u32 corners[4] = {0x12A0B0C0, 0x80112233, 0xFF445566, 0x00778899};
    struct Case
    {
        float alpha;
        int replaced; // -1: the corners keep their own
    };
    // Below 1 the byte is alpha x 255 cut off: 0.999 gives 254.7 and so 254, 0.5 gives 127.5 and
    // so 127. Negative values end at 0, and values above 1 act like 1.
    const Case cases[] = {{1.0f, -1}, {2.0f, -1}, {0.999f, 254}, {0.5f, 127}, {0.0f, 0}, {-0.5f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        RenderFX fx;
        fx.SetColors(corners[0], corners[1], corners[2], corners[3]);
        fx.m_alpha = c.alpha;
        for (int i = 0; i < RenderFX::CORNER_COUNT; ++i) {
            const video::SColor colour = fx.GetVertexColor(i);
            // Replaced, not multiplied: at 0.5, corner 0 goes from 0x12 to 127, and corner 3,
            // whose own alpha is 0, also becomes 127.
            const u32 alpha = c.replaced < 0 ? corners[i] >> 24 : static_cast<u32>(c.replaced);
            EXPECT_EQ(colour.getAlpha(), alpha) << "corner " << i;
            EXPECT_EQ(colour.getRed(), (corners[i] >> 16) & 0xFF) << "corner " << i;
            EXPECT_EQ(colour.getGreen(), (corners[i] >> 8) & 0xFF) << "corner " << i;
            EXPECT_EQ(colour.getBlue(), corners[i] & 0xFF) << "corner " << i;
        }
        // The stored colours stay as they were set.
        EXPECT_EQ(fx.m_colors[0], corners[0]);
    }
}

TEST(RenderFX, ResettingColoursLeavesAlphaAndScale)
{
    RenderFX fx;
    fx.SetColors(1, 2, 3, 4);
    fx.m_alpha = 0.5f;
    fx.SetScale(2.0f, 2.0f);
    // Affects the corner colours alone, so an alpha of 0.5 still replaces the alpha bytes of the
    // white corners afterwards.
    fx.ResetColors();
    for (u32 colour : fx.m_colors)
        EXPECT_EQ(colour, 0xFFFFFFFFu);
    EXPECT_EQ(fx.m_alpha, 0.5f);
    EXPECT_EQ(fx.GetScaleX(), 2.0f);
}

TEST(RenderFXDeathTest, CornersOutsideTheQuadAndMissingOffsetsAreRefused)
{
    RenderFX fx;
    // 4 is the first index past the quad and -1 the last before it, so each bound is tested by
    // itself. The patterns quote the checked conditions, and rewording those conditions means
    // changing the patterns too.
    EXPECT_DEATH(fx.GetVertexColor(4), "corner < CORNER_COUNT");
    EXPECT_DEATH(fx.GetVertexColor(-1), "corner >= 0");
    EXPECT_DEATH(fx.SetTexCoordOffset(nullptr), "offsets");
}
