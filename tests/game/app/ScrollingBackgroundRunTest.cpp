// The real game's moving backgrounds: the first space race's starry tube
// moving by the rocket's speed between two pictures two seconds apart, and
// the thorn forest's sky drifting its bands behind the level's haze, and
// the spores bobbing in the green planet's sky. The pictures stay in the
// tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ProgressFile.h"
#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace test;

struct RocketFrame
{
    unsigned time = 0;
    float speed = 0;
};

std::vector<RocketFrame> rocketTrace(const std::string& errors)
{
    std::vector<RocketFrame> frames;
    for (size_t at = errors.find("space: frame "); at != std::string::npos; at = errors.find("space: frame ", at + 1)) {
        RocketFrame f;
        int frame = 0, anim = 0, visible = 0;
        char state[16] = {};
        float x = 0, y = 0, angle = 0, distance = 0;
        if (std::sscanf(errors.c_str() + at,
                        "space: frame %d time %u rocket %15s anim %d at %f %f visible %d angle %f distance %f speed %f",
                        &frame, &f.time, state, &anim, &x, &y, &visible, &angle, &distance, &f.speed)
            == 10)
            frames.push_back(f);
    }
    return frames;
}

// Texture widths the race's background moves between the two times: each
// frame by the rocket's speed over the frame's time.
float expectedScroll(const std::vector<RocketFrame>& frames, unsigned from, unsigned to)
{
    float widths = 0.0f;
    for (size_t i = 1; i < frames.size(); ++i)
        if (frames[i].time > from && frames[i].time <= to)
            widths += -frames[i].speed * static_cast<float>(frames[i].time - frames[i - 1].time) / 1000.0f / 700000.0f;
    return widths;
}

TEST(ScriptedRun, TheRaceBackgroundScrollsByTheRocketsSpeed)
{
    const Scene shots("space_", "scroll", 2, 2600, 2000);
    const SceneRun run = playStaged(
        "space_1", {&shots}, [](TempDir& dir) { dir.write("game.sav", freshProgress()); },
        [](RunScript& s) { s.at(1500, "tilt 0 0 0"); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    const std::vector<RocketFrame> rocket = rocketTrace(run.game.errors);
    ASSERT_FALSE(rocket.empty()) << "no space trace";

    const float widths = expectedScroll(rocket, shots.shotTime(0), shots.shotTime(1));
    // The painted texture is 2048 pixels wide, the node doubles it, and the
    // landscape screen shows the design's 720 rows in 320.
    const double expected = widths * 2048.0 * 2.0 * 320.0 / 720.0;
    ASSERT_GT(expected, 8.0) << "the rocket hardly flew";

    shots.keep(0, "space_background_0.png");
    shots.keep(1, "space_background_1.png");
    Picture first = shots.shot(0);
    Picture second = shots.shot(1);
    ASSERT_TRUE(first && second);
    // The top left, where only the stars and the tube's rings pass: most of
    // its pixels change as the background moves by that many pixels.
    const int left = 110, top = 20, width = 120, height = 50;
    EXPECT_GT(differingPixelsIn(first.get(), second.get(), left, top, width, height), width * height / 3)
        << "the background stood still";
}

// Whether the frame that the picture at `time` shows drew `step` before the
// level's first layer.
bool drawnBehindTheLevel(const SceneRun& run, unsigned time, const char* step)
{
    const HeroFrame* hero = frameAt(run.frames, time);
    const PlayFrame* view = hero ? run.viewOf(hero->frame) : nullptr;
    if (!view)
        return false;
    const auto drawn = std::find(view->draw.begin(), view->draw.end(), step);
    return drawn != view->draw.end() && drawn < std::find(view->draw.begin(), view->draw.end(), "layer 0");
}

// The thorn sky's bands (dusk purple, bramble green, storm blue) next to
// the amber of the level's own haze, combs and honey, which are red before
// green before blue.
bool isThornBand(PicturePixel p) { return p.b > p.g || p.g > p.r; }

TEST(ScriptedRun, TheThornForestsSkyShowsItsBandsDriftingBehindTheHaze)
{
    const Scene shots("thorn_", "sky", 4, 2600, 100);
    // The hero walks into the view's middle, in front of the sky.
    const SceneRun run = playStaged(
        "thorn_01", {&shots}, [](TempDir&) {}, [](RunScript& s) { s.press(1500, 2300, pad::RIGHT); });
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);

    for (int i = 0; i < shots.Shots; ++i)
        EXPECT_TRUE(drawnBehindTheLevel(run, shots.shotTime(i), "thorn-background")) << "picture " << i;

    shots.keep(0, "thorn_background_0.png");
    shots.keep(1, "thorn_background_1.png");
    // The strip between the combs' ceiling and the floor, right of the
    // level's wall and above the pad and the hero: the bands fill the view's
    // width, so at any drift most of the strip is theirs.
    const int left = 30, top = 95, width = 450, height = 50;
    Picture previous(nullptr, [](vuz::video::IImage*) {});
    for (int i = 0; i < shots.Shots; ++i) {
        Picture shot = shots.shot(i);
        ASSERT_TRUE(shot) << "picture " << i;
        EXPECT_GT(countIn(shot.get(), left, top, width, height, isThornBand), width * height / 4)
            << "the sky's bands hidden in picture " << i;
        if (previous) {
            EXPECT_GT(differingPixelsIn(previous.get(), shot.get(), left, top, width, height), width * height / 3)
                << "the sky stood still before picture " << i;
        }
        previous = std::move(shot);
    }
}

// The planet's spores' pink centres; the sky and its ridges are greener
// than they are blue.
bool isSpore(PicturePixel p) { return p.r > 200 && p.b > 180 && p.g + 20 < p.b; }

// A cloud's near white; the planet's sky is a paler green.
bool isCloud(PicturePixel p) { return std::min({p.r, p.g, p.b}) > 215 && std::abs(p.r - p.b) < 20; }

// The mean x of the pixels that pass, over a block of the landscape screen;
// -1 for none.
template <class Test> float meanXIn(vuz::video::IImage* picture, int left, int top, int width, int height, Test test)
{
    long sum = 0, count = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            if (test(at(picture, x, y))) {
                sum += x;
                ++count;
            }
    return count ? static_cast<float>(sum) / static_cast<float>(count) : -1.0f;
}

// Spores bob in front of the far background; later clouds drift in from
// the left behind the level.
TEST(ScriptedRun, SporesBobAndCloudsDriftInTheGreenPlanetsSky)
{
    // A step of their loop lasts longer than a picture's interval: some
    // pictures show the same step, and some the next.
    const Scene shots("planet_", "spores", 4, 2600, 300);
    const Scene cloudShots("planet_", "clouds", 2, 9000, 2000);
    const SceneRun run = playStaged("tibbet", {&shots, &cloudShots}, [](TempDir&) {}, [](RunScript&) {});
    ASSERT_EQ(run.game.status, 0) << run.game.errors.substr(0, 4000);
    for (int i = 0; i < shots.Shots; ++i)
        EXPECT_TRUE(drawnBehindTheLevel(run, shots.shotTime(i), "far-background-anim")) << "picture " << i;

    shots.keep(0, "planet_spores.png");
    // The sky between the hero's counters and the pause button, over the
    // ridges, above where the companion hops.
    const int left = 160, top = 10, width = 260, height = 110;
    int moved = 0;
    Picture previous(nullptr, [](vuz::video::IImage*) {});
    for (int i = 0; i < shots.Shots; ++i) {
        Picture shot = shots.shot(i);
        ASSERT_TRUE(shot) << "picture " << i;
        EXPECT_GT(countIn(shot.get(), left, top, width, height, isSpore), 60) << "no spores in picture " << i;
        if (previous)
            moved = std::max(moved, differingPixelsIn(previous.get(), shot.get(), left, top, width, height));
        previous = std::move(shot);
    }
    EXPECT_GT(moved, 200) << "the spores never moved";

    for (int i = 0; i < cloudShots.Shots; ++i)
        EXPECT_TRUE(drawnBehindTheLevel(run, cloudShots.shotTime(i), "foreground 1")) << "cloud picture " << i;
    cloudShots.keep(0, "planet_clouds.png");
    // The sky left of the middle, above the ridges.
    const int skyLeft = 20, skyTop = 20, skyWidth = 280, skyHeight = 130;
    Picture first = cloudShots.shot(0);
    Picture second = cloudShots.shot(1);
    ASSERT_TRUE(first && second);
    EXPECT_GT(countIn(first.get(), skyLeft, skyTop, skyWidth, skyHeight, isCloud), 1000) << "clouds in the sky";
    EXPECT_GT(countIn(second.get(), skyLeft, skyTop, skyWidth, skyHeight, isCloud), 1000);
    EXPECT_GT(meanXIn(second.get(), skyLeft, skyTop, skyWidth, skyHeight, isCloud),
              meanXIn(first.get(), skyLeft, skyTop, skyWidth, skyHeight, isCloud) + 10.0f)
        << "drifting right";
}

} // namespace
