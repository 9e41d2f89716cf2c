// The real game playing the first level to its end, and into its pit: the
// heroes' climb, exit and death as the run traces them, with pictures left in
// the tests' output folder to be looked at.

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
const int EXIT_START_ANIM = 100;
const int EXIT_FLIGHT_ANIM = 101;
// Where the hero stands on the floor, and the step before the end: its face
// at x 3740, its top at y 490.
const float END_FLOOR_Y = 584.0f;
const float STEP_FACE_X = 3740.0f;
const float STEP_TOP_Y = 490.0f;
const float LEVEL_BOTTOM = 1000.0f;

// Right all the way: over the tyre, over the spikes onto the platform, a long
// glide over the pit, down the slides, into the step's face, up the step,
// and into the level's end, where the hero shouts, takes off and is gone.
// The hero is gone for one frame before the level hands over, so pictures
// are taken every frame over a stretch around it; the test keeps the one of
// that frame as end_gone.png.
const unsigned GONE_FROM = 12400;
const int GONE_SHOTS = 16;

std::string goneShotName(int i)
{
    return "end_gone_" + std::to_string(i) + ".png";
}

std::string endScript()
{
    std::string script = std::string(TO_THE_PLATFORM) +
                         "at 5230 down 1 423 290\n"
                         "at 8000 up 1 423 290\n"
                         "at 10900 screenshot end_climb.png\n"
                         "at 11600 screenshot end_exit.png\n"
                         "at 12200 screenshot end_flight.png\n";
    for (int i = 0; i < GONE_SHOTS; ++i)
        script += "at " + std::to_string(GONE_FROM + FRAME_MS * static_cast<unsigned>(i)) + " screenshot " +
                  goneShotName(i) + "\n";
    return script + "at 13200 quit\n";
}

TEST(ScriptedRun, TheHeroClimbsTheStepAndLeavesTheFirstLevelAtItsEnd)
{
    const GameRun run =
        runLevelZeroTakingPictures("end.run", endScript(), {"end_climb.png", "end_exit.png", "end_flight.png"});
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

    // At the end it shouts and plays its two exit animations, never moving,
    // and vanishes; then the level hands over to the summary.
    const auto exiting = std::find_if(onTheStep, frames.end(),
                                      [](const HeroFrame& f) { return f.anim == EXIT_START_ANIM; });
    ASSERT_NE(exiting, frames.end()) << "never left";
    const auto flying = std::find_if(exiting, frames.end(),
                                     [](const HeroFrame& f) { return f.anim == EXIT_FLIGHT_ANIM; });
    ASSERT_NE(flying, frames.end());
    for (auto f = exiting; f != frames.end(); ++f) {
        EXPECT_TRUE(f->anim == EXIT_START_ANIM || f->anim == EXIT_FLIGHT_ANIM) << "frame " << f->frame;
        EXPECT_EQ(f->x, exiting->x);
        EXPECT_EQ(f->y, exiting->y);
    }
    EXPECT_EQ(frames.back().visible, 0) << "gone at the end";
    for (auto f = exiting; f + 1 != frames.end(); ++f)
        EXPECT_EQ(f->visible, 1) << "seen until its last frame, frame " << f->frame;
    const std::vector<std::string> sounds = soundTrace(run.errors);
    const auto shout = std::find(sounds.begin(), sounds.end(), "SFX/YEEHAW1");
    ASSERT_NE(shout, sounds.end());
    EXPECT_NE(std::find(shout, sounds.end(), "SFX/ROCKET"), sounds.end()) << "the rocket after the shout";
    const std::vector<int> summary = stateChanges(run.errors, STATE_SUMMARY);
    ASSERT_EQ(summary.size(), 1u) << run.errors;
    EXPECT_GT(summary.front(), frames.back().frame) << "the summary once the hero has gone";

    // The pictures: hanging on the step, then the exit's two animations, then
    // the same view without the hero.
    const struct
    {
        unsigned time;
        int anim;
        int visible;
    } shots[] = {{10900, CLIMB_UP_ANIM, 1}, {11600, EXIT_START_ANIM, 1}, {12200, EXIT_FLIGHT_ANIM, 1}};
    for (const auto& shot : shots) {
        SCOPED_TRACE("picture at " + std::to_string(shot.time));
        const HeroFrame* f = frameAt(frames, shot.time);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->anim, shot.anim);
        EXPECT_EQ(f->visible, shot.visible);
    }
    // Of the pictures around the end, the one taken after the hero's last
    // frame, with the level still drawn.
    const std::string folder = TempDir::outputDir();
    int goneShot = -1;
    for (int i = 0; i < GONE_SHOTS && goneShot < 0; ++i) {
        const HeroFrame* f = frameAt(frames, GONE_FROM + FRAME_MS * static_cast<unsigned>(i));
        if (f && f->visible == 0 && f->frame == frames.back().frame)
            goneShot = i;
    }
    ASSERT_GE(goneShot, 0) << "no picture of the level without the hero";
    std::filesystem::copy_file(folder + "/" + goneShotName(goneShot), folder + "/end_gone.png",
                               std::filesystem::copy_options::overwrite_existing);
    for (int i = 0; i < GONE_SHOTS; ++i)
        std::filesystem::remove(folder + "/" + goneShotName(i));
    vuz::video::IImage* flight = loadPicture(folder + "/end_flight.png");
    vuz::video::IImage* gone = loadPicture(folder + "/end_gone.png");
    ASSERT_TRUE(flight && gone);
    EXPECT_GT(differingPixels(flight, gone), 200) << "the hero took its picture with it";
    flight->drop();
    gone->drop();
}

// Right over the tyre and the spikes onto the platform, past its checkpoint,
// then off its end into the pit: the hero falls out of the level, the level
// restarts without a death animation to wait for, and the hero is back at the
// checkpoint with a life less, where it stays for its picture.
const std::string PIT_SCRIPT = std::string(TO_THE_PLATFORM) +
                               "at 5700 screenshot pit_fall.png\n"
                               "at 5800 up 0 140 235\n"
                               "at 7000 screenshot pit_back.png\n"
                               "at 7300 quit\n";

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
    const HeroFrame* returned = frameAt(frames, 7000);
    ASSERT_TRUE(fall && returned);
    EXPECT_GT(fall->x, 1500.0f) << "the fall's picture shows the pit";
    EXPECT_LT(std::fabs(returned->x - CHECKPOINT_X), 50.0f) << "the picture after shows the checkpoint";
    EXPECT_GT(returned->y, back->y) << "landed on the platform below it";
    EXPECT_LT(returned->y, END_FLOOR_Y);
}

} // namespace
