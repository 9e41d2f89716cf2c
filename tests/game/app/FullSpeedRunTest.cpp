// A scripted run at full speed shows the very frames of a paced run: the same
// script played both ways leaves the same pictures, pixel for pixel, and the
// hero goes through the same states at the same game times.

#include "ScriptedRunSupport.h"
#include "TempDir.h"

#include "video/IImage.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace test;

// The first level: the tutorial tapped away, a run to the right with a jump
// and a landing, pictured on the way.
const char* const SAME_FRAMES_SCRIPT = "at 0 pad\n"
                                       "at 1200 screenshot same_tutorial.png\n"
                                       "at 1300 down 0 240 160\n"
                                       "at 1400 up 0 240 160\n"
                                       "at 2100 down 0 140 235\n"
                                       "at 2600 screenshot same_running.png\n"
                                       "at 2700 down 1 423 290\n"
                                       "at 2850 screenshot same_jumping.png\n"
                                       "at 3000 up 1 423 290\n"
                                       "at 3400 up 0 140 235\n"
                                       "at 3900 screenshot same_landed.png\n"
                                       "at 4000 quit\n";
// These names must match the screenshot commands in the script above. A picture taken there but
// not listed here is never compared, and a name listed here that the script doesn't take fails as
// missing.
const char* const SAME_FRAMES_PICTURES[] = {"same_tutorial.png", "same_running.png", "same_jumping.png",
                                            "same_landed.png"};

// Keeps the lines that begin with "hero:", in their order. Searching backwards from position 0 can
// only match at the very start, so a line such as "the hero: 1" is left out.
std::vector<std::string> heroLines(const std::string& errors)
{
    std::vector<std::string> lines;
    std::istringstream in(errors);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("hero:", 0) == 0)
            lines.push_back(line);
    return lines;
}

// Both runs go through here, so that the pacing is the only argument that differs besides the
// folder. Each run needs a folder of its own, because the script gives the pictures the same names
// both times.
GameRun runSameFrames(TempDir& dir, Pacing pacing)
{
    dir.write("same.run", SAME_FRAMES_SCRIPT);
    return runGame({"--level", "newScrapvale", "--script", "same.run"}, dir.root(), "dummy", GAME_EXECUTABLE,
                   RUN_LIMIT, pacing);
}

::testing::AssertionResult samePixels(const std::string& a, const std::string& b)
{
    // Both pictures are held until the drops at the end, so every outcome is stored in the result
    // instead of returned early.
    vuz::video::IImage* first = loadPicture(a);
    vuz::video::IImage* second = loadPicture(b);
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    // Names the picture that didn't load: b if the first one is there, otherwise a, also when both
    // are missing.
    if (!first || !second) {
        result = ::testing::AssertionFailure() << "missing: " << (first ? b : a);
    } else if (first->getDimension() != second->getDimension()) {
        // The loop below takes its bounds from the first picture alone, so it needs equal sizes.
        result = ::testing::AssertionFailure() << "sizes differ";
    } else {
        // Counts through the whole picture instead of stopping at the first difference, so that a
        // failure tells a stray pixel from a wrong frame.
        int differing = 0;
        for (vuz::s32 y = 0; y < first->getDimension().Height; ++y)
            for (vuz::s32 x = 0; x < first->getDimension().Width; ++x)
                if (first->getPixel(static_cast<vuz::u32>(x), static_cast<vuz::u32>(y))
                    != second->getPixel(static_cast<vuz::u32>(x), static_cast<vuz::u32>(y)))
                    ++differing;
        if (differing > 0)
            result = ::testing::AssertionFailure() << differing << " pixels differ";
    }
    if (first)
        first->drop();
    if (second)
        second->drop();
    return result;
}

TEST(ScriptedRun, AtFullSpeedTheRunShowsTheFramesAndTheHeroOfAPacedRun)
{
    TempDir paced, fast;
    const GameRun pacedRun = runSameFrames(paced, Pacing::Paced);
    ASSERT_EQ(pacedRun.status, 0) << pacedRun.errors;
    const GameRun fastRun = runSameFrames(fast, Pacing::FullSpeed);
    ASSERT_EQ(fastRun.status, 0) << fastRun.errors;

    for (const char* picture : SAME_FRAMES_PICTURES)
        EXPECT_TRUE(samePixels(paced.path(picture), fast.path(picture))) << picture;
    const std::vector<std::string> hero = heroLines(pacedRun.errors);
    // Two empty lists would compare equal, so the paced run must first have reported more than 50
    // hero lines. The comparison after it then covers their number, order and text.
    EXPECT_GT(hero.size(), 50u) << pacedRun.errors;
    EXPECT_EQ(hero, heroLines(fastRun.errors));
}

} // namespace
