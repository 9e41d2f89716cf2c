// The real game playing the first level's start to its step, and into its
// pit: the heroes' climb and death as the run traces them, with pictures
// left in the tests' output folder to be looked at.

#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

const int CLIMB_UP_ANIM = 25;
// Where the hero stands on the floor, and the step before the end: its face
// at x 3740, its top at y 490.
const float END_FLOOR_Y = 584.0f;
const float STEP_FACE_X = 3740.0f;
const float STEP_TOP_Y = 490.0f;
// The junkyard's bottom, below the bosses' floor: a hero below it is dead.
const float LEVEL_BOTTOM = 2240.0f;

// Right all the way: over the tyre, over the spikes onto the platform, a long
// glide over the pit, down the slides, into the step's face and up the step,
// beyond which the junkyard goes on. (The level's end, the hero's exit after
// the junk pile's flight, is in the bosses' run.)
const char* const CLIMB_SCRIPT = "at 5230 down 1 423 290\n"
                                 "at 8000 up 1 423 290\n"
                                 "at 10900 screenshot end_climb.png\n"
                                 "at 12200 quit\n";

TEST(ScriptedRun, TheHeroClimbsTheStepAtTheEndOfTheFirstLevelsStart)
{
    const GameRun run =
        runLevelZeroTakingPictures("climb.run", std::string(TO_THE_PLATFORM) + CLIMB_SCRIPT, {"end_climb.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 300u) << run.errors;

    // Stopped by the step's face, the hero hangs with its box's leading edge
    // at the face and climbs onto the step's top.
    const auto climbing = std::find_if(frames.begin(), frames.end(),
                                       [](const HeroFrame& f) { return f.anim == CLIMB_UP_ANIM; });
    ASSERT_NE(climbing, frames.end()) << "never climbed";
    EXPECT_LT(climbing->x, STEP_FACE_X);
    EXPECT_GT(climbing->x, STEP_FACE_X - 40.0f);
    EXPECT_GT(climbing->y, STEP_TOP_Y) << "hanging below the step's top";
    EXPECT_LT(climbing->y, END_FLOOR_Y) << "not sunk into the floor";
    const auto onTheStep = std::find_if(climbing, frames.end(),
                                        [](const HeroFrame& f) { return f.anim != CLIMB_UP_ANIM; });
    ASSERT_NE(onTheStep, frames.end()) << "never climbed up";
    EXPECT_FLOAT_EQ(onTheStep->x, STEP_FACE_X) << "put down at the climb's middle";
    EXPECT_LT(std::fabs(onTheStep->y + 16.0f - STEP_TOP_Y), 8.0f) << "on the step's top";
    const HeroFrame* shot = frameAt(frames, 10900);
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->anim, CLIMB_UP_ANIM) << "the picture shows him climbing";

    // Beyond the step the level goes on: he walks on right, still playing.
    EXPECT_GT(frames.back().x, STEP_FACE_X + 100.0f);
    EXPECT_EQ(frames.back().visible, 1);
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_EQ(std::find(sounds.begin(), sounds.end(), "SFX/YEEHAW1"), sounds.end()) << "no exit here";
    EXPECT_TRUE(stateChanges(run.errors, STATE_SUMMARY).empty()) << "the level goes on";
}

// Right past the checkpoint, over the tyre and the spikes onto the platform,
// then off its end into the pit: the hero falls out of the level, the level
// restarts without a death animation to wait for, and the hero is back at the
// checkpoint with a life less, where it stays for its picture.
const std::string PIT_SCRIPT = std::string(TO_THE_PLATFORM) +
                               "at 5700 screenshot pit_fall.png\n"
                               "at 5800 up 0 140 235\n"
                               "at 8500 screenshot pit_back.png\n"
                               "at 8800 quit\n";

TEST(ScriptedRun, TheHeroFallingIntoThePitComesBackAtTheCheckpointBeforeItWithALifeLess)
{
    const GameRun run = runLevelZeroTakingPictures("pit.run", PIT_SCRIPT, {"pit_fall.png", "pit_back.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 150u) << run.errors;
    const int startLives = frames.front().lives;
    EXPECT_EQ(startLives, 9);

    const auto fallen = std::find_if(frames.begin(), frames.end(),
                                     [](const HeroFrame& f) { return f.y > LEVEL_BOTTOM; });
    ASSERT_NE(fallen, frames.end()) << "never fell out of the level";
    EXPECT_GT(fallen->x, 1700.0f) << "off the platform's end";
    EXPECT_LT(fallen->x, 2100.0f) << "into the pit";
    for (auto f = frames.begin(); f != fallen; ++f)
        EXPECT_EQ(f->lives, startLives) << "frame " << f->frame;

    const auto back = std::find_if(fallen, frames.end(), [](const HeroFrame& f) { return f.y < LEVEL_BOTTOM; });
    ASSERT_NE(back, frames.end()) << "never came back";
    EXPECT_FLOAT_EQ(back->x, CHECKPOINT_X);
    EXPECT_LT(std::fabs(back->y - CHECKPOINT_Y), 4.0f);
    EXPECT_EQ(back->lives, startLives - 1);
    EXPECT_EQ(back->visible, 1);
    EXPECT_LT(back->frame - fallen->frame, 10) << "no death animation holds a fall";
    for (auto f = back; f != frames.end(); ++f) {
        EXPECT_EQ(f->lives, startLives - 1) << "frame " << f->frame;
        EXPECT_LT(f->y, LEVEL_BOTTOM) << "frame " << f->frame;
    }
    EXPECT_NE(run.errors.find("death-sequence"), std::string::npos) << "the death sequence ran";
    EXPECT_TRUE(stateChanges(run.errors, STATE_SUMMARY).empty()) << "the level goes on";

    const HeroFrame* fall = frameAt(frames, 5700);
    const HeroFrame* returned = frameAt(frames, 8500);
    ASSERT_TRUE(fall && returned);
    EXPECT_GT(fall->x, 1500.0f) << "the fall's picture shows the pit";
    EXPECT_LT(std::fabs(returned->x - CHECKPOINT_X), 50.0f) << "the picture after shows the checkpoint";
    EXPECT_GT(returned->y, back->y) << "landed on the floor below it";
    EXPECT_LT(returned->y, END_FLOOR_Y);
}

} // namespace
