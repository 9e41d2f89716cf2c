#include "video/CNullDriver.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using namespace vuz;
using video::CNullDriver;
using video::E_ORTHO_ORIENTATION;
using video::SColor;

// A null driver that keeps its 3D orientation and viewport, as the GL driver does.
class OrientedDriver : public CNullDriver
{
public:
    OrientedDriver() : CNullDriver(nullptr, core::dimension2d<s32>(320, 480)), Orientation(video::EOO_0) {}
    void setOrientation3D(E_ORTHO_ORIENTATION o) override { Orientation = o; }
    E_ORTHO_ORIENTATION getOrientation3D() const override { return Orientation; }
    void setViewPort(const core::rect<s32>& area) override { ViewPort = area; }

private:
    E_ORTHO_ORIENTATION Orientation;
};

struct PositionCase
{
    s32 orientation;
    s32 screenX, screenY;
    s32 internalX, internalY;
};

// The corners of the 320 x 480 viewport and one inner point, per orientation.
const PositionCase POSITIONS[] = {
    {0, 0, 0, 0, 0},
    {0, 320, 480, 320, 480},
    {0, 10, 20, 10, 20},
    // 1: (x, y) -> (y, H - x)
    {1, 0, 0, 0, 480},
    {1, 320, 0, 0, 160},
    {1, 0, 480, 480, 480},
    {1, 320, 480, 480, 160},
    {1, 10, 20, 20, 470},
    // 2: (x, y) -> (W - x, H - y)
    {2, 0, 0, 320, 480},
    {2, 320, 0, 0, 480},
    {2, 0, 480, 320, 0},
    {2, 320, 480, 0, 0},
    {2, 10, 20, 310, 460},
    // 3: (x, y) -> (W - y, x); the game's orientation
    {3, 0, 0, 320, 0},
    {3, 320, 0, 320, 320},
    {3, 0, 480, -160, 0},
    {3, 320, 480, -160, 320},
    {3, 10, 20, 300, 10},
    // Values outside the enumeration change nothing.
    {4, 10, 20, 10, 20},
    {-1, 10, 20, 10, 20},
};

TEST(Orientation3D, ScreenPositionsAndInternalPositionsInBothDirections)
{
    OrientedDriver driver;
    ASSERT_EQ(driver.getViewPort(), core::rect<s32>(0, 0, 320, 480));
    for (const PositionCase& c : POSITIONS) {
        SCOPED_TRACE(::testing::Message() << "orientation " << c.orientation << " screen (" << c.screenX << ", "
                                          << c.screenY << ")");
        driver.setOrientation3D(static_cast<E_ORTHO_ORIENTATION>(c.orientation));
        s32 x = c.screenX;
        s32 y = c.screenY;
        driver.Orientation3D_ScreenPos2Internal(x, y);
        EXPECT_EQ(x, c.internalX);
        EXPECT_EQ(y, c.internalY);
        driver.Orientation3D_Internal2ScreenPos(x, y);
        EXPECT_EQ(x, c.screenX);
        EXPECT_EQ(y, c.screenY);
    }
}

TEST(Orientation3D, PositionsUseTheCurrentViewportSize)
{
    OrientedDriver driver;
    driver.setOrientation3D(video::EOO_90);
    driver.setViewPort(core::rect<s32>(100, 100, 300, 200));
    s32 x = 10;
    s32 y = 20;
    driver.Orientation3D_ScreenPos2Internal(x, y);
    EXPECT_EQ(x, 180);
    EXPECT_EQ(y, 10);

    // The null driver itself keeps no orientation.
    CNullDriver plain(nullptr, core::dimension2d<s32>(320, 480));
    x = 10;
    y = 20;
    plain.Orientation3D_ScreenPos2Internal(x, y);
    plain.Orientation3D_Internal2ScreenPos(x, y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 20);
}

typedef std::array<f32, 16> Elements;

Elements numbered()
{
    Elements m;
    for (u32 i = 0; i < 16; ++i)
        m[i] = static_cast<f32>(i + 1);
    return m;
}

TEST(Orientation3D, ViewTransformTurnsTheOutputAxes)
{
    struct Case
    {
        s32 orientation;
        Elements expected;
    };
    // Elements 4i and 4i + 1 are a row's x and y outputs.
    const Case cases[] = {
        {0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
        {1, {-2, 1, 3, 4, -6, 5, 7, 8, -10, 9, 11, 12, -14, 13, 15, 16}},
        {2, {-1, -2, 3, 4, -5, -6, 7, 8, -9, -10, 11, 12, -13, -14, 15, 16}},
        {3, {2, -1, 3, 4, 6, -5, 7, 8, 10, -9, 11, 12, 14, -13, 15, 16}},
        {5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    CNullDriver driver(nullptr, core::dimension2d<s32>(320, 480));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        Elements m = numbered();
        driver.Orientation3DViewTransform(m.data(), static_cast<E_ORTHO_ORIENTATION>(c.orientation));
        EXPECT_EQ(m, c.expected);
    }

    // Half a turn twice, and a quarter turn each way, give the matrix back.
    Elements m = numbered();
    driver.Orientation3DViewTransform(m.data(), video::EOO_180);
    driver.Orientation3DViewTransform(m.data(), video::EOO_180);
    EXPECT_EQ(m, numbered());
    driver.Orientation3DViewTransform(m.data(), video::EOO_MINUS_90);
    driver.Orientation3DViewTransform(m.data(), video::EOO_90);
    EXPECT_EQ(m, numbered());
}

TEST(Orientation3D, ViewTransformOfATranslation)
{
    // A view that only moves points by (5, 7, 9): with orientation 3 a point's
    // new x is its old y, its new y minus its old x.
    CNullDriver driver(nullptr, core::dimension2d<s32>(320, 480));
    core::matrix4 view;
    view.setTranslation(core::vector3df(5.0f, 7.0f, 9.0f));
    Elements m;
    for (u32 i = 0; i < 16; ++i)
        m[i] = view[i];
    driver.Orientation3DViewTransform(m.data(), video::EOO_90);
    EXPECT_EQ(m[12], 7.0f);
    EXPECT_EQ(m[13], -5.0f);
    EXPECT_EQ(m[14], 9.0f);
}

TEST(Orientation3D, ProjectionScalesTradePlacesOnAQuarterTurn)
{
    CNullDriver driver(nullptr, core::dimension2d<s32>(320, 480));
    Elements projection = {1.0f, 0, 0, 0, 0, 1.5f, 0, 0, 0, 0, -1.001f, -1.0f, 0, 0, -0.2f, 0};
    for (s32 o : {0, 2, 4}) {
        Elements m = projection;
        driver.Orientation3DProjectionTransform(m.data(), static_cast<E_ORTHO_ORIENTATION>(o));
        EXPECT_EQ(m, projection) << "orientation " << o;
    }
    for (s32 o : {1, 3}) {
        SCOPED_TRACE(o);
        Elements m = projection;
        driver.Orientation3DProjectionTransform(m.data(), static_cast<E_ORTHO_ORIENTATION>(o));
        // The vertical scale becomes y * y / x, the horizontal one y.
        EXPECT_NEAR(m[5], 2.25f, 1e-5f);
        EXPECT_NEAR(m[0], 1.5f, 1e-5f);
        for (u32 i : {1u, 2u, 3u, 4u, 6u, 7u, 8u, 9u, 10u, 11u, 12u, 13u, 14u, 15u})
            EXPECT_EQ(m[i], projection[i]) << "element " << i;
    }
}

// --- 2D clipping -----------------------------------------------------------------------

// Corner colours: upper left, lower left, lower right, upper right.
const SColor UL(255, 200, 0, 0);
const SColor LL(255, 0, 200, 0);
const SColor LR(255, 0, 0, 200);
const SColor UR(255, 100, 100, 100);

// The channels may differ by one: they are mixed in single precision and cut.
void expectColor(SColor actual, SColor expected, const char* which)
{
    SCOPED_TRACE(which);
    EXPECT_NEAR(static_cast<int>(actual.getAlpha()), static_cast<int>(expected.getAlpha()), 1);
    EXPECT_NEAR(static_cast<int>(actual.getRed()), static_cast<int>(expected.getRed()), 1);
    EXPECT_NEAR(static_cast<int>(actual.getGreen()), static_cast<int>(expected.getGreen()), 1);
    EXPECT_NEAR(static_cast<int>(actual.getBlue()), static_cast<int>(expected.getBlue()), 1);
}

TEST(Clip2D, QuadsPartlyOutsideAreTrimmedWithTheirTextureAndColours)
{
    struct Case
    {
        const char* name;
        core::rect<s32> clip;
        bool overlaps;
        core::rect<s32> destination;
        core::rect<f32> source;
        SColor colors[4];
    };
    // A 100 x 100 quad at the origin showing the texture rectangle (10, 20) - (110, 220).
    const core::rect<s32> quad(0, 0, 100, 100);
    const core::rect<f32> texture(10.0f, 20.0f, 110.0f, 220.0f);
    const Case cases[] = {
        {"inside", {-10, -10, 200, 200}, true, quad, texture, {UL, LL, LR, UR}},
        {"exactly the clip", {0, 0, 100, 100}, true, quad, texture, {UL, LL, LR, UR}},
        {"to the right", {-100, 0, -1, 100}, false, quad, texture, {UL, LL, LR, UR}},
        {"below", {0, 101, 100, 200}, false, quad, texture, {UL, LL, LR, UR}},
        // Right quarter outside: the right colours move 25 % toward the left ones.
        {"right quarter", {0, 0, 75, 100}, true, {0, 0, 75, 100}, {10, 20, 85, 220},
         {UL, LL, SColor(255, 0, 50, 150), SColor(255, 125, 75, 75)}},
        {"bottom half", {0, 0, 100, 50}, true, {0, 0, 100, 50}, {10, 20, 110, 120},
         {UL, SColor(255, 100, 100, 0), SColor(255, 50, 50, 150), UR}},
        {"left fifth", {20, 0, 100, 100}, true, {20, 0, 100, 100}, {30, 20, 110, 220},
         {SColor(255, 180, 20, 20), SColor(255, 0, 160, 40), LR, UR}},
        {"top two fifths", {0, 40, 100, 100}, true, {0, 40, 100, 100}, {10, 100, 110, 220},
         {SColor(255, 120, 80, 0), LL, LR, SColor(255, 60, 60, 140)}},
        // Left after right: the left share is taken of the already narrowed quad.
        {"both sides", {25, 0, 75, 100}, true, {25, 0, 75, 100}, {35, 20, 85, 220},
         {SColor(255, 175, 25, 25), SColor(255, 0, 150, 50), SColor(255, 0, 50, 150), SColor(255, 125, 75, 75)}},
        // Touching edges still overlap: the quad shrinks to its left edge.
        {"touching", {-100, 0, 0, 100}, true, {0, 0, 0, 100}, {10, 20, 10, 220}, {UL, LL, LL, UL}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::rect<s32> destination = quad;
        core::rect<f32> source = texture;
        SColor colors[4] = {UL, LL, LR, UR};
        EXPECT_EQ(CNullDriver::clip(destination, source, c.clip, colors), c.overlaps);
        EXPECT_EQ(destination, c.destination);
        EXPECT_NEAR(source.UpperLeftCorner.X, c.source.UpperLeftCorner.X, 1e-4f);
        EXPECT_NEAR(source.UpperLeftCorner.Y, c.source.UpperLeftCorner.Y, 1e-4f);
        EXPECT_NEAR(source.LowerRightCorner.X, c.source.LowerRightCorner.X, 1e-4f);
        EXPECT_NEAR(source.LowerRightCorner.Y, c.source.LowerRightCorner.Y, 1e-4f);
        expectColor(colors[0], c.colors[0], "upper left");
        expectColor(colors[1], c.colors[1], "lower left");
        expectColor(colors[2], c.colors[2], "lower right");
        expectColor(colors[3], c.colors[3], "upper right");

        // Without colours only the rectangles change.
        core::rect<s32> d2 = quad;
        core::rect<f32> s2 = texture;
        EXPECT_EQ(CNullDriver::clip(d2, s2, c.clip, nullptr), c.overlaps);
        EXPECT_EQ(d2, destination);
        EXPECT_EQ(s2, source);
    }
}

TEST(Clip2D, ACornerClipTrimsTwoSides)
{
    core::rect<s32> destination(0, 0, 100, 100);
    core::rect<f32> source(0.0f, 0.0f, 1.0f, 1.0f);
    SColor colors[4] = {UL, LL, LR, UR};
    ASSERT_TRUE(CNullDriver::clip(destination, source, core::rect<s32>(50, 50, 200, 200), colors));
    EXPECT_EQ(destination, core::rect<s32>(50, 50, 100, 100));
    EXPECT_EQ(source, core::rect<f32>(0.5f, 0.5f, 1.0f, 1.0f));
    // Left first: 0 and 1 become the middles of the top and bottom edges;
    // then top: 0 and 3 move half way down.
    expectColor(colors[0], SColor(255, 75, 75, 75), "upper left");
    expectColor(colors[1], SColor(255, 0, 100, 100), "lower left");
    expectColor(colors[2], LR, "lower right");
    expectColor(colors[3], SColor(255, 50, 50, 150), "upper right");
}

} // namespace
