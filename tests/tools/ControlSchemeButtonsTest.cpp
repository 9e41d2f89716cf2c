// The controls page's scheme buttons in the pad's sprite: frames 44 and 46
// (the fixed and the floating stick) each cover the touch zone the page
// takes for its scheme, and 45 and 47 mark the scheme in use with a look of
// their own painted over them.

#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

using contentgen::SpriteFrame;

const int kButtonDensity = 2;
// Frames painted with their origin at the button's design position; a
// sprite unit is 2.25 design pixels, one touch pixel. The page's touch
// zones over the main menu, relative to the button's origin, in units:
// design (620, 480) is touch (230.2, 213.3), and the zone runs to touch
// (290, 280).
const float kZoneLeft = 0.0f;
const float kZoneTop = 0.0f;
const float kZoneRight = 290.0f - (620.0f - 100.0f) / 2.25f;
const float kZoneBottom = 280.0f - 480.0f / 2.25f;

using test::pad;

test::Canvas paintButton(int frame)
{
    test::Canvas canvas(-10, -10, 90, 100, kButtonDensity);
    test::SoftwarePainter(pad().Sprite, pad().Sheets).paintFrame(canvas, frame, 0, 0, 0);
    return canvas;
}

// The share of the pixels inside the rectangle (units) that are opaque.
float coverage(const test::Canvas& canvas, float left, float top, float right, float bottom)
{
    int all = 0, opaque = 0;
    for (int y = 0; y < canvas.Height; ++y)
        for (int x = 0; x < canvas.Width; ++x) {
            const float ux = canvas.unitX(x), uy = canvas.unitY(y);
            if (ux < left || ux > right || uy < top || uy > bottom)
                continue;
            ++all;
            opaque += canvas.at(x, y)[3] > 128;
        }
    return all ? static_cast<float>(opaque) / all : 0.0f;
}

int differingPixels(const test::Canvas& a, const test::Canvas& b)
{
    int count = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); i += 4) {
        int delta = 0;
        for (int c = 0; c < 4; ++c)
            delta += std::abs(a.Pixels[i + c] - b.Pixels[i + c]);
        count += delta > 24;
    }
    return count;
}

TEST(ControlSchemeButtons, EachSchemeButtonCoversItsTouchZoneAndStaysNearIt)
{
    ASSERT_GE(pad().Sprite.Frames.size(), 48u);
    for (int frame : {44, 46}) {
        SCOPED_TRACE(frame);
        const test::Canvas canvas = paintButton(frame);
        // Rounded corners aside, the zone is the button.
        EXPECT_GT(coverage(canvas, kZoneLeft + 3, kZoneTop + 3, kZoneRight - 3, kZoneBottom - 3), 0.97f);
        EXPECT_LT(coverage(canvas, -10, -10, -1, 90), 0.01f) << "left of the zone";
        EXPECT_LT(coverage(canvas, kZoneRight + 3, -10, 80, 90), 0.01f) << "right of the zone";
        EXPECT_LT(coverage(canvas, -10, kZoneBottom + 4, 80, 90), 0.01f) << "below the zone";
        const SpriteFrame& f = pad().Sprite.Frames[frame];
        EXPECT_GE(f.MinX, -1);
        EXPECT_GE(f.MinY, -1);
        EXPECT_LE(f.MaxX, kZoneRight + 2);
        EXPECT_LE(f.MaxY, kZoneBottom + 4);
    }
}

TEST(ControlSchemeButtons, TheTwoSchemesLookDifferent)
{
    EXPECT_GT(differingPixels(paintButton(44), paintButton(46)), 400);
}

// The chosen look is a bright yellow ring round the button: opaque along the
// edge, clear in the middle so the scheme's picture shows through.
TEST(ControlSchemeButtons, TheChosenLookRingsTheButtonInYellow)
{
    for (int frame : {45, 47}) {
        SCOPED_TRACE(frame);
        const test::Canvas canvas = paintButton(frame);
        EXPECT_LT(coverage(canvas, 12, 12, kZoneRight - 12, kZoneBottom - 12), 0.02f) << "the middle shows through";
        int edge = 0, yellow = 0;
        for (int y = 0; y < canvas.Height; ++y)
            for (int x = 0; x < canvas.Width; ++x) {
                const std::uint8_t* p = canvas.at(x, y);
                if (p[3] < 200)
                    continue;
                ++edge;
                yellow += p[0] > 200 && p[1] > 160 && p[2] < 90;
            }
        EXPECT_GT(edge, 300);
        EXPECT_GT(yellow, edge * 3 / 4);
        // Along each side.
        EXPECT_GT(coverage(canvas, 0.5f, 12, 2.5f, 58), 0.8f) << "left";
        EXPECT_GT(coverage(canvas, 57.5f, 20, 59.5f, 58), 0.8f) << "right";
        EXPECT_GT(coverage(canvas, 12, 0.5f, 40, 2.5f), 0.8f) << "top";
        EXPECT_GT(coverage(canvas, 12, 67.5f, 48, 69.5f), 0.8f) << "bottom";
    }
    EXPECT_EQ(differingPixels(paintButton(45), paintButton(47)), 0) << "one look for either scheme";
}

} // namespace
