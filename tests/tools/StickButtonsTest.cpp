// The on-screen pad's sprite as the generator writes it from the project's
// content: a file the game's loader takes, and frames that, painted where the
// pad paints them, cover the pad's touch areas and nothing beyond them.

#include "contentgen/SpriteRecipe.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include "common/input/PadLayout.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <iterator>

using namespace contentgen;

namespace {

// The pad paints every frame at design (96, 0); with the design height 320 a
// sprite unit is 720 / 320 = 2.25 design pixels, and touch pixel (x, y) lies
// at design (100 + 2.25 x, 2.25 y). So touch x = unit x - 4 / 2.25.
const float kTouchShiftX = 4 / 2.25f;
const int kDensity = 2;

// The pad's touch geometry, in touch pixels, as the game's pad has it.
struct Circle
{
    float x, y, r;
};
const Circle kActionCluster{PadLayout::ACTION_CENTRE_X, PadLayout::ACTION_CENTRE_Y, PadLayout::ACTION_RADIUS};
const Circle kPause{PadLayout::PAUSE_CENTRE_X, PadLayout::PAUSE_CENTRE_Y, PadLayout::PAUSE_RADIUS};
const Circle kStick{PadLayout::STICK_CENTRE_X, PadLayout::STICK_CENTRE_Y, PadLayout::STICK_RADIUS};
const double kTan30 = 0.57735;

enum class Sector
{
    None,
    Shoot,
    Jump,
    Whip
};

// The sector of the action cluster a touch selects, as the pad decides it.
Sector sectorAt(float x, float y)
{
    const float dx = x - kActionCluster.x, dy = y - kActionCluster.y;
    if (dy > 0 && -kTan30 * dy < dx)
        return Sector::Jump;
    if (dy < 0 && kTan30 * dy < dx)
        return Sector::Whip;
    return dx < 0 ? Sector::Shoot : Sector::None;
}

bool inside(const Circle& c, float x, float y, float margin = 0)
{
    return std::hypot(x - c.x, y - c.y) < c.r + margin;
}

using test::pad;

// The whole touch space and a margin, in sprite units.
test::Canvas paint(int frame)
{
    test::Canvas canvas(-20, -20, 520, 360, kDensity);
    test::SoftwarePainter(pad().Sprite, pad().Sheets).paintFrame(canvas, frame, 0, 0, 0);
    return canvas;
}

// Calls visit(touch x, touch y, pixel) for every pixel the frame covers.
template <typename Visit> void forCovered(const test::Canvas& canvas, Visit visit)
{
    for (int y = 0; y < canvas.Height; ++y)
        for (int x = 0; x < canvas.Width; ++x)
            if (canvas.at(x, y)[3] > 8)
                visit(canvas.unitX(x) - kTouchShiftX, canvas.unitY(y), canvas.at(x, y));
}

bool coveredAt(const test::Canvas& canvas, float touchX, float touchY)
{
    return canvas.atUnit(touchX + kTouchShiftX, touchY)[3] > 128;
}

// The frames the pad paints: buttons released and held, both sticks with
// their directions and knobs, pause.
const int kPaintedFrames[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 21, 22, 23,
                              24, 25, 26, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42};

TEST(StickButtons, TheGameLoadsTheFileAndItsSheet)
{
    const test::LoadedSprite& p = pad();
    ASSERT_FALSE(p.File.empty());
    EXPECT_EQ(checkSprite(p.Sprite), "");
    EXPECT_EQ(writeSprite(p.Sprite), p.File) << "the file reads back into the same sprite";
    ASSERT_EQ(p.Sprite.Images.size(), 1u);
    EXPECT_EQ(p.Sprite.Images[0].Name, "stick_buttons.png");
    ASSERT_EQ(p.Sheets.size(), 1u);
    EXPECT_EQ(p.Sheets[0].Width, static_cast<std::uint32_t>(p.Sprite.Images[0].Width));
    EXPECT_EQ(p.Sheets[0].Height, static_cast<std::uint32_t>(p.Sprite.Images[0].Height));
    EXPECT_EQ(p.Sprite.Modules[0].Desc, u"DIM_480_320") << "a unit is a touch pixel";
    EXPECT_GE(p.Sprite.Frames.size(), 43u);

    // The sheet read back holds the same pixels the recipe draws.
    SpriteRecipe recipe;
    std::string error;
    std::ifstream in(std::string(CONTENT_DIR) + "/sprites/stick_buttons.sprite");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_TRUE(parseSpriteRecipe(text, "stick_buttons.sprite", recipe, error)) << error;
    EXPECT_TRUE(drawSpriteSheets(recipe)[0].Pixels == p.Sheets[0].Pixels);
}

TEST(StickButtons, EveryPaintedFrameShowsArtInsideItsBox)
{
    for (int frame : kPaintedFrames) {
        const test::Canvas canvas = paint(frame);
        const SpriteFrame& f = pad().Sprite.Frames[frame];
        int covered = 0;
        forCovered(canvas, [&](float tx, float ty, const std::uint8_t*) {
            ++covered;
            const float ux = tx + kTouchShiftX;
            if (ux < f.MinX || ux > f.MaxX || ty < f.MinY || ty > f.MaxY)
                ADD_FAILURE() << "frame " << frame << " paints at unit (" << ux << ", " << ty << ") outside its box";
        });
        EXPECT_GT(covered, 100) << "frame " << frame;
        if (::testing::Test::HasFailure())
            return;
    }
}

TEST(StickButtons, FramesCoverTheirTouchAreasAndNothingBeyond)
{
    struct Case
    {
        const char* what;
        std::vector<int> frames;
        Circle area;
        Sector sector; // None: any part of the area
        float coverRadius; // covered from the centre out to here in eight directions
    };
    // Each button sits wholly in its sector, its centre on the sector's middle.
    const Circle whipButton{kActionCluster.x + 21, kActionCluster.y - 36, 0};
    const Circle shootButton{kActionCluster.x - 42, kActionCluster.y, 0};
    const Circle jumpButton{kActionCluster.x + 21, kActionCluster.y + 36, 0};
    const Case cases[] = {
        {"whip", {0, 1}, {whipButton.x, whipButton.y, 80}, Sector::Whip, 28},
        {"shoot", {2, 3}, {shootButton.x, shootButton.y, 80}, Sector::Shoot, 28},
        {"jump", {4, 5, 23, 24, 25, 26, 30, 31}, {jumpButton.x, jumpButton.y, 80}, Sector::Jump, 28},
        {"the fixed stick", {6, 7, 8, 9, 10, 11, 12, 13, 14}, kStick, Sector::None, 72},
        {"the floating stick", {32, 35, 36, 37, 38, 39, 40, 41, 42}, kStick, Sector::None, 78},
        {"the floating knob", {33, 34}, kStick, Sector::None, 20},
        {"pause", {21, 22}, kPause, Sector::None, 16},
    };
    for (const Case& c : cases) {
        for (int frame : c.frames) {
            SCOPED_TRACE(std::string(c.what) + ", frame " + std::to_string(frame));
            const test::Canvas canvas = paint(frame);
            int strays = 0;
            forCovered(canvas, [&](float tx, float ty, const std::uint8_t*) {
                const bool inArea = c.sector == Sector::None
                    ? inside(c.area, tx, ty, 1)
                    : inside(kActionCluster, tx, ty) && sectorAt(tx, ty) == c.sector;
                strays += !inArea;
            });
            EXPECT_EQ(strays, 0) << "pixels painted outside the touch area";
            for (int d = 0; d < 8; ++d) {
                const float a = d * 3.14159265f / 4;
                const float x = c.area.x + c.coverRadius * std::cos(a), y = c.area.y + c.coverRadius * std::sin(a);
                EXPECT_TRUE(coveredAt(canvas, x, y)) << "nothing painted at (" << x << ", " << y << ")";
            }
        }
    }
}

// The pixels two paintings differ in, and where they lie on average.
struct Difference
{
    int count = 0;
    float x = 0, y = 0;
};

Difference differenceOf(const test::Canvas& a, const test::Canvas& b)
{
    Difference d;
    for (int y = 0; y < a.Height; ++y)
        for (int x = 0; x < a.Width; ++x) {
            const std::uint8_t *p = a.at(x, y), *q = b.at(x, y);
            int delta = 0;
            for (int c = 0; c < 4; ++c)
                delta += std::abs(p[c] - q[c]);
            if (delta > 24) {
                ++d.count;
                d.x += a.unitX(x) - kTouchShiftX;
                d.y += a.unitY(y);
            }
        }
    if (d.count) {
        d.x /= d.count;
        d.y /= d.count;
    }
    return d;
}

TEST(StickButtons, EachDirectionFrameLightsItsOwnDirection)
{
    // Up, up-right, right, down-right, down, down-left, left, up-left: the
    // pad's order, clockwise from up (y grows downward).
    const test::Canvas fixedIdle = paint(6), floatingIdle = paint(32);
    for (int i = 0; i < 8; ++i) {
        const float expected = -90 + 45 * i;
        const std::pair<int, const test::Canvas*> framesAndIdle[] = {{7 + i, &fixedIdle}, {35 + i, &floatingIdle}};
        for (const auto& [frame, idle] : framesAndIdle) {
            const Difference d = differenceOf(paint(frame), *idle);
            ASSERT_GT(d.count, 50) << "frame " << frame << " looks like the stick at rest";
            const float angle = std::atan2(d.y - kStick.y, d.x - kStick.x) * 180 / 3.14159265f;
            float off = std::fmod(angle - expected + 540, 360) - 180;
            EXPECT_LT(std::fabs(off), 10) << "frame " << frame << " lights " << angle << " degrees, not " << expected;
        }
    }
}

TEST(StickButtons, HeldFramesDifferFromReleasedAndButtonsFromEachOther)
{
    const std::pair<int, int> releasedHeld[] = {{0, 1},   {2, 3},   {4, 5},   {22, 21},
                                                {23, 24}, {25, 26}, {30, 31}, {33, 34}};
    for (const auto& [released, held] : releasedHeld) {
        const test::Canvas a = paint(released), b = paint(held);
        int covered = 0;
        forCovered(a, [&](float, float, const std::uint8_t*) { ++covered; });
        EXPECT_GT(differenceOf(a, b).count, covered / 4) << "frames " << released << " and " << held;
    }

    // Each released button has a colour of its own.
    const int buttons[] = {0, 2, 4, 23, 25, 30};
    std::vector<std::array<float, 3>> colours;
    for (int frame : buttons) {
        std::array<float, 3> sum{};
        int n = 0;
        forCovered(paint(frame), [&](float, float, const std::uint8_t* p) {
            for (int c = 0; c < 3; ++c)
                sum[c] += p[c];
            ++n;
        });
        for (float& channel : sum)
            channel /= std::max(n, 1);
        colours.push_back(sum);
    }
    for (std::size_t i = 0; i < colours.size(); ++i)
        for (std::size_t j = i + 1; j < colours.size(); ++j) {
            const float distance = std::hypot(colours[i][0] - colours[j][0], colours[i][1] - colours[j][1],
                                              colours[i][2] - colours[j][2]);
            EXPECT_GT(distance, 40) << "frames " << buttons[i] << " and " << buttons[j] << " look alike";
        }
}

} // namespace
