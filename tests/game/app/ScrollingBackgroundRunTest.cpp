// The real game's scrolling background: the first space race's starry tube
// moving by the rocket's speed between two pictures two seconds apart. The
// pictures stay in the tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ProgressFile.h"
#include "SceneRunSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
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

} // namespace
