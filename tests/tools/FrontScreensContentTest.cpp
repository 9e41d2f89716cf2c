// The pictures and sprites of the first screens, as the generator writes them
// from the project's content: the three full-screen pictures, the logo's
// animation, and the language page's flag buttons over their touch zones.

#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace contentgen;

namespace {

using test::menu;

// The design screen, one pixel per design pixel.
test::Canvas paintFrame(const test::LoadedSprite& s, int frame, int x, int y)
{
    test::Canvas canvas(0, 0, 1280, 720, 1);
    test::SoftwarePainter(s.Sprite, s.Sheets).paintFrame(canvas, frame, x, y, 0);
    return canvas;
}

int coveredIn(const test::Canvas& canvas, int left, int top, int right, int bottom)
{
    int covered = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            covered += canvas.at(x, y)[3] > 0 ? 1 : 0;
    return covered;
}

int coveredAll(const test::Canvas& canvas)
{
    return coveredIn(canvas, 0, 0, canvas.Width, canvas.Height);
}

// A touch zone of the language page (touch pixels, inclusive) in design
// pixels: x' = 2.25 x + 100, y' = 2.25 y, to the far edge of the last pixel.
struct Zone
{
    const char* language;
    int left, right, top, bottom;
    int pressedFrame;

    int designLeft() const { return static_cast<int>(std::floor(2.25 * left + 100)); }
    int designRight() const { return static_cast<int>(std::ceil(2.25 * (right + 1) + 100)); }
    int designTop() const { return static_cast<int>(std::floor(2.25 * top)); }
    int designBottom() const { return static_cast<int>(std::ceil(2.25 * (bottom + 1))); }
};

const Zone ZONES[] = {
    {"English", 125, 230, 75, 120, 15},  {"French", 250, 355, 75, 120, 17},  {"Italian", 155, 260, 145, 190, 19},
    {"German", 280, 385, 145, 190, 21},  {"Spanish", 185, 290, 215, 260, 23}, {"Japanese", 310, 415, 215, 260, 25},
};

const int LANGUAGE_PAGE_FRAME = 26;

} // namespace

TEST(FrontScreenPictures, EachIsAnOpaqueScreenUnderTheNameTheGameLoads)
{
    const DataFiles& files = test::projectData();
    for (const char* name : {"ombrel_logo.png", "iphone_legal.png", "TQQel_splash_480x320.png"}) {
        SCOPED_TRACE(name);
        const auto file = files.find(name);
        ASSERT_NE(file, files.end()) << "not generated";
        const RgbaImage picture = test::decodePng(file->second);
        ASSERT_EQ(picture.Width, 480u);
        ASSERT_EQ(picture.Height, 320u);
        int seeThrough = 0;
        for (std::size_t i = 3; i < picture.Pixels.size(); i += 4)
            seeThrough += picture.Pixels[i] < 255 ? 1 : 0;
        EXPECT_EQ(seeThrough, 0) << "the screen behind would show through";
    }
    // The sources are named for what they show; only their pictures carry the
    // names the game loads.
    for (const char* stray : {"2d/maker_logo.bsprite", "2d/legal_notice.bsprite", "2d/title_splash.bsprite",
                              "2d/logo_intro.bsprite"})
        EXPECT_EQ(files.count(stray), 0u) << stray;
}

// The logo state plays animation 0 once at design (640, 620) and holds its
// last frame: each step stays on the screen below the logo's name.
TEST(FrontScreenPictures, TheLogoAnimationPlaysOnceOnTheBottomOfTheScreen)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/qel_logo_iphone.bsprite");
    ASSERT_EQ(checkSprite(s.Sprite), "");
    ASSERT_GE(s.Sprite.Anims.size(), 1u);
    const std::vector<SpriteAFrame>& steps = s.Sprite.Anims[0].AFrames;
    ASSERT_GE(steps.size(), 2u) << "a short animation, not a still";
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        const test::Canvas canvas = paintFrame(s, steps[i].Frame, 640 + steps[i].X, 620 + steps[i].Y);
        const int covered = coveredAll(canvas);
        EXPECT_GT(covered, 0);
        EXPECT_EQ(coveredIn(canvas, 0, 560, 1280, 720), covered) << "above the bottom strip";
        EXPECT_EQ(coveredIn(canvas, 100, 560, 1180, 720), covered) << "off the 480 x 320 screen";
    }
}

// Frame 26 is the page: a button over every zone. Each pressed frame paints
// its own button over its zone alone, and looks different from the page there.
TEST(FrontScreenPictures, TheLanguagePageHasAButtonOnEachTouchZoneAndAPressedLookForIt)
{
    const test::LoadedSprite& s = menu();
    ASSERT_EQ(checkSprite(s.Sprite), "");
    ASSERT_GT(s.Sprite.Frames.size(), static_cast<std::size_t>(LANGUAGE_PAGE_FRAME));
    const test::Canvas page = paintFrame(s, LANGUAGE_PAGE_FRAME, 0, 0);
    for (const Zone& zone : ZONES) {
        SCOPED_TRACE(zone.language);
        const int left = zone.designLeft(), right = zone.designRight();
        const int top = zone.designTop(), bottom = zone.designBottom();
        const int area = (right - left) * (bottom - top);
        EXPECT_GT(coveredIn(page, left, top, right, bottom), area * 9 / 10) << "the page's button fills the zone";

        const test::Canvas pressed = paintFrame(s, zone.pressedFrame, 0, 0);
        const int covered = coveredAll(pressed);
        EXPECT_GT(covered, area * 9 / 10) << "the pressed button fills the zone";
        EXPECT_EQ(coveredIn(pressed, left, top, right, bottom), covered) << "and stays inside it";
        int differing = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                differing += pressed.at(x, y)[3] > 0 && std::memcmp(pressed.at(x, y), page.at(x, y), 3) != 0;
        EXPECT_GT(differing, area / 4) << "pressed looks pressed";
    }
    for (int spare : {14, 16, 18, 20, 22, 24})
        EXPECT_EQ(coveredAll(paintFrame(s, spare, 0, 0)), 0) << "frame " << spare << " is spare";
}
