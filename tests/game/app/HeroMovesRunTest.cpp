// The real game showing the hero's special moves: hanging from the bar over
// the first level's pit, the teleporter past its ceiling, the bare hero
// putting back on the suit the lab's fan knocked off, and the hero steered
// down the thorn world's falling shaft. Pictures stay in the tests' output
// folder to be looked at.

#include "SceneRunSupport.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace test;

const int ANIM_GRAB = 42;
const int ANIM_HAND_OVER_HAND = 54;
const int STATE_TRANSFER = 7;
const int ANIM_BEAM_OUT = 8;
const int ANIM_BEAM_IN = 9;
// The bar across the first level's pit, and the hand's height above the
// hanging hero's position.
const float PIT_BAR_LEFT = 1880.0f;
const float PIT_BAR_RIGHT = 2080.0f;
const float PIT_BAR_Y = 480.0f;
// The teleporter's destination on the platform before the pit.
const float DESTINATION_X = 1600.0f;
const float DESTINATION_Y = 400.0f;

bool isBare(int anim)
{
    return anim >= 79 && anim <= 86;
}

// From the platform before the pit a run-jump let go early falls onto the bar
// and grabs it; right held again moves the hero along it hand over hand, and
// is let go before its end, where the deadly spikes lie below.
const std::string HANG_SCRIPT = std::string(TO_THE_PLATFORM) +
                                "at 5230 down 1 423 290\n"
                                "at 5400 up 1 423 290\n"
                                "at 6100 up 0 140 235\n"
                                "at 6200 screenshot hang_grab.png\n"
                                "at 6300 down 0 140 235\n"
                                "at 6550 screenshot hang_move.png\n"
                                "at 6600 up 0 140 235\n"
                                "at 7000 quit\n";

TEST(ScriptedRun, TheHeroHangsFromTheBarOverThePitAndMovesAlongIt)
{
    const GameRun run = runLevelZeroTakingPictures("hang.run", HANG_SCRIPT, {"hang_grab.png", "hang_move.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const auto grab = std::find_if(frames.begin(), frames.end(),
                                   [](const HeroFrame& f) { return f.state == STATE_HANG; });
    ASSERT_NE(grab, frames.end()) << "never grabbed the bar";
    EXPECT_EQ(grab->anim, ANIM_GRAB);
    EXPECT_GT(grab->x, PIT_BAR_LEFT);
    EXPECT_LT(grab->x, PIT_BAR_RIGHT);
    const float handOffset = grab->y - PIT_BAR_Y;
    EXPECT_GT(handOffset, 50.0f) << "hanging below the bar";
    EXPECT_LT(handOffset, 150.0f);

    // Hand over hand to the right along the bar, at one speed, at its height.
    std::vector<HeroFrame> moving;
    std::copy_if(grab, frames.end(), std::back_inserter(moving),
                 [](const HeroFrame& f) { return f.state == STATE_HANG && f.anim == ANIM_HAND_OVER_HAND; });
    ASSERT_GE(moving.size(), 4u);
    for (size_t i = 1; i < moving.size(); ++i) {
        EXPECT_GT(moving[i].x, moving[i - 1].x) << "frame " << moving[i].frame;
        EXPECT_LT(std::fabs(moving[i].y - grab->y), 8.0f) << "frame " << moving[i].frame;
    }
    const HeroFrame* shown = frameAt(frames, 6550);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->anim, ANIM_HAND_OVER_HAND) << "the picture shows him moving";
    EXPECT_EQ(frameAt(frames, 6200)->state, STATE_HANG);
    for (auto f = grab; f != frames.end(); ++f)
        EXPECT_EQ(f->state, STATE_HANG) << "still hanging, frame " << f->frame;
}

// Right from the start to the teleporter past the ceiling, and a wait in it:
// after a second the hero beams out there and in on the platform before the
// pit, the view jumping with him.
const char* const TELEPORT_SCRIPT = "at 0 pad\n"
                                    "at 1300 down 0 240 160\n"
                                    "at 1400 up 0 240 160\n"
                                    "at 1500 down 0 140 235\n"
                                    "at 2950 up 0 140 235\n"
                                    "at 4200 screenshot beam_out.png\n"
                                    "at 4700 screenshot beam_in.png\n"
                                    "at 5600 quit\n";

TEST(ScriptedRun, TheTeleporterBeamsTheHeroOntoThePlatformAndTheViewJumpsWithHim)
{
    const GameRun run = runLevelZeroTakingPictures("teleport.run", TELEPORT_SCRIPT, {"beam_out.png", "beam_in.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    const auto out = std::find_if(frames.begin(), frames.end(),
                                  [](const HeroFrame& f) { return f.anim == ANIM_BEAM_OUT; });
    ASSERT_NE(out, frames.end()) << "never beamed out";
    EXPECT_EQ(out->state, STATE_TRANSFER);
    EXPECT_GT(out->x, 820.0f) << "in the teleporter";
    EXPECT_LT(out->x, 880.0f);
    const auto in = std::find_if(out, frames.end(), [](const HeroFrame& f) { return f.anim == ANIM_BEAM_IN; });
    ASSERT_NE(in, frames.end()) << "never beamed in";
    EXPECT_EQ(in->x, DESTINATION_X);
    EXPECT_EQ(in->y, DESTINATION_Y);
    for (auto f = out; f != in; ++f)
        EXPECT_EQ(f->x, out->x) << "beaming out in place, frame " << f->frame;
    EXPECT_GT(frames.back().y, DESTINATION_Y) << "landed on the platform after";
    EXPECT_EQ(frameAt(frames, 4200)->anim, ANIM_BEAM_OUT);
    EXPECT_EQ(frameAt(frames, 4700)->anim, ANIM_BEAM_IN);
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX/TELEPORT1"), sounds.end());

    // The view stands at the teleporter, then at once at the platform.
    const std::vector<PlayFrame> views = playTrace(run.errors);
    ASSERT_GE(views.size(), frames.size());
    float largestStep = 0.0f;
    for (size_t i = 1; i < views.size(); ++i)
        largestStep = std::max(largestStep, std::fabs(views[i].cameraX - views[i - 1].cameraX));
    EXPECT_GT(largestStep, 500.0f) << "the view jumped";
    EXPECT_LT(std::fabs(views.back().cameraX - DESTINATION_X), 150.0f);
}

// In the lab's storm hall the fan knocks the suit off the hero running into
// it and throws him right; bare, he walks back to the suit lying past the
// fan and jumps onto it: he comes down suited, runs on to the level's end
// and leaves.
const int LAB_ONE_INDEX = 14;
const int BARE_START_X = 7600;
const float SUIT_LEFT = 8100.0f;
const char* const BARE_SCRIPT = "at 0 pad\n"
                                "at 1300 down 0 240 160\n"
                                "at 1400 up 0 240 160\n"
                                "at 1500 down 0 140 235\n"
                                "at 2600 up 0 140 235\n"
                                "at 4000 down 0 26 235\n"
                                "at 4200 screenshot bare_start.png\n"
                                "at 5100 down 1 423 290\n"
                                "at 5250 up 1 423 290\n"
                                "at 5750 up 0 26 235\n"
                                "at 6200 screenshot bare_suited.png\n"
                                "at 6400 down 0 140 235\n"
                                "at 12500 quit\n";

TEST(ScriptedRun, TheBareHeroPutsOnTheSuitTheFanKnockedOffByLandingOnIt)
{
    const std::string out = TempDir::outputDir() + "/";
    for (const char* picture : {"bare_start.png", "bare_suited.png"})
        std::filesystem::remove(out + picture);
    TempDir dir;
    stageGameWithTuning(dir, {});
    startHeroAt(dir, "lab_01", BARE_START_X);
    std::string script = BARE_SCRIPT;
    for (const char* picture : {"bare_start.png", "bare_suited.png"})
        script.replace(script.find(picture), std::strlen(picture), out + picture);
    dir.write("bare.run", script);
    const GameRun run =
        runGame({"--level", "lab_01", "--script", "bare.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 100u) << run.errors;
    EXPECT_FALSE(isBare(frames.front().anim)) << frames.front().anim;
    const auto thrown = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) { return f.state == 14; });
    ASSERT_NE(thrown, frames.end()) << "never caught by the fan";
    const auto landed = std::find_if(thrown, frames.end(), [](const HeroFrame& f) { return f.state != 14; });
    ASSERT_NE(landed, frames.end());
    EXPECT_TRUE(isBare(landed->anim)) << "the fan knocked the suit off";
    const auto suited = std::find_if(landed, frames.end(), [](const HeroFrame& f) {
        return !isBare(f.anim) && f.x > SUIT_LEFT;
    });
    ASSERT_NE(suited, frames.end()) << "never suited";
    for (auto f = landed; f != suited; ++f)
        EXPECT_TRUE(isBare(f->anim)) << "bare until the suit, frame " << f->frame << " anim " << f->anim;
    for (auto f = suited; f != frames.end(); ++f)
        EXPECT_FALSE(isBare(f->anim)) << "suited after it, frame " << f->frame << " anim " << f->anim;
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX/DRIP1"), sounds.end()) << "the suit's sound";
    EXPECT_TRUE(isBare(frameAt(frames, 4200)->anim)) << "the first picture shows him bare";
    EXPECT_FALSE(isBare(frameAt(frames, 6200)->anim)) << "the picture shows him suited";
    EXPECT_EQ(levelsPlayed(run.errors), (std::vector<int>{LAB_ONE_INDEX, LAB_ONE_INDEX + 1})) << "and on to the level's end";
}

// In the thorn world's falling level, the hive shaft, the hero flies down
// at 500 px/s, steered down-right towards the first honeycomb, then
// down-left away from it before its shelf, then straight down the middle,
// clear of the walls' brambles, to the shaft's end.
const char* const FALL_SCRIPT = "at 0 pad\n"
                                "at 1600 down 0 83 300\n"
                                "at 2400 move 0 125 285\n"
                                "at 3000 screenshot fall_right.png\n"
                                "at 3400 move 0 40 285\n"
                                "at 4000 screenshot fall_left.png\n"
                                "at 4400 move 0 83 300\n"
                                "at 10000 quit\n";

TEST(ScriptedRun, TheFallingHeroIsSteeredDownTheShaftToItsEnd)
{
    const GameRun run =
        runLevelTakingPictures("thorn_shaft", "fall.run", FALL_SCRIPT, {"fall_right.png", "fall_left.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 200u) << run.errors;
    const HeroFrame* right = frameAt(frames, 3000);
    const HeroFrame* left = frameAt(frames, 4000);
    const HeroFrame* straight = frameAt(frames, 6000);
    ASSERT_TRUE(right && left && straight);
    EXPECT_EQ(right->vx, 500.0f);
    EXPECT_EQ(right->vy, 500.0f);
    EXPECT_EQ(left->vx, -500.0f);
    EXPECT_EQ(left->vy, 500.0f);
    EXPECT_EQ(straight->vx, 0.0f);
    EXPECT_GT(right->x, frames.front().x) << "steered right";
    EXPECT_LT(left->x, right->x) << "then left";
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].y, frames[i - 1].y) << "never back up, frame " << frames[i].frame;
    EXPECT_GT(frames.back().y - frames.front().y, 3000.0f) << "down the shaft";
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX/ROCKET"), sounds.end()) << "left at its end";
    EXPECT_EQ(stateChanges(run.errors, STATE_SUMMARY).size(), 1u);
}

} // namespace
