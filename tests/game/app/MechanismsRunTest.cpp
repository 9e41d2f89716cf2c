// The real game in the lab's storm hall, the hero started at its doorway and
// held right: the belt carries the hero faster than he walks, the checkpoint
// post cheers, the door stops him until the whip strikes its trigger and
// then falls, the plank swings and the press plate sinks under him, and the
// fan catches and throws him towards the level's end. Pictures stay in the tests' output
// folder to be looked at: the belt under a lightning flash and the clouds,
// the lit post, the falling door and the hero thrown by the fan.

#include "SceneRunSupport.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

const int PHY_BOX_TYPE_TRANSFER = 256;
const int STATE_SPIN = 14;
const int ANIM_LAUNCHED = 88;
const float WALK_SPEED = 380.0f;
const float BELT_SPEED = 150.0f;
const float DOOR_LEFT = 6470.0f;
const float DOOR_RIGHT = 6530.0f;
const float FAN_X = 8000.0f;
const int LAB_LEVEL = 14;
// Where the hero starts: just inside the storm hall's doorway.
const int HALL_START_X = 5200;

// The script's pictures go to the tests' output folder, to be looked at.
std::string mechanismsScript()
{
    const std::string out = TempDir::outputDir() + "/";
    return "at 0 pad\n"
           "at 1300 down 0 240 160\n"
           "at 1400 up 0 240 160\n"
           "at 1500 down 0 140 235\n"
           "at 2500 screenshot " + out + "mech_belt.png\n"
           "at 4000 screenshot " + out + "mech_post.png\n"
           "at 4900 screenshot " + out + "mech_door_shut.png\n"
           "at 5000 down 1 443 215\n"
           "at 5100 up 1 443 215\n"
           "at 5750 screenshot " + out + "mech_door_falling.png\n"
           "at 10750 screenshot " + out + "mech_fan.png\n"
           "at 16000 quit\n";
}

// The lab in a staged copy of the game, its hero started in the storm hall.
GameRun runTheStormHall(const std::vector<std::string>& pictures)
{
    for (const std::string& picture : pictures)
        std::filesystem::remove(TempDir::outputDir() + "/" + picture);
    TempDir dir;
    stageGameWithTuning(dir, {});
    startHeroAt(dir, "lab_01", HALL_START_X);
    dir.write("mechanisms.run", mechanismsScript());
    const GameRun run = runGame({"--level", "lab_01", "--script", "mechanisms.run"}, dir.root(), "dummy",
                                dir.path("game").c_str());
    if (run.status == 0) {
        for (const std::string& picture : pictures)
            EXPECT_TRUE(std::filesystem::exists(TempDir::outputDir() + "/" + picture)) << picture;
    }
    return run;
}

TEST(ScriptedRun, TheMechanismsCarryStopSwingAndThrowTheHeroToTheLevelsEnd)
{
    const GameRun run =
        runTheStormHall({"mech_belt.png", "mech_post.png", "mech_door_shut.png", "mech_door_falling.png", "mech_fan.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 300u) << run.errors;
    const std::vector<std::string> sounds = soundTrace(run.errors);
    const auto count = [&sounds](const char* name) { return std::count(sounds.begin(), sounds.end(), name); };

    // On the belt the hero walks at his own speed and is carried at the
    // belt's on top of it.
    const HeroFrame* onBelt = frameAt(frames, 2300);
    const HeroFrame* later = frameAt(frames, 2700);
    ASSERT_TRUE(onBelt && later);
    EXPECT_TRUE(onBelt->ground & PHY_BOX_TYPE_TRANSFER);
    EXPECT_TRUE(later->ground & PHY_BOX_TYPE_TRANSFER);
    EXPECT_EQ(onBelt->vx, WALK_SPEED);
    const float seconds = static_cast<float>(later->time - onBelt->time) / 1000.0f;
    EXPECT_NEAR((later->x - onBelt->x) / seconds, WALK_SPEED + BELT_SPEED, 40.0f);

    // The post cheers once, however long the hero stays by it.
    EXPECT_EQ(count("SFX/OHYEAH1"), 1);

    // The shut door holds him back until the whip; then it falls and he
    // walks on through where it stood.
    const HeroFrame* shut = frameAt(frames, 4900);
    ASSERT_NE(shut, nullptr);
    EXPECT_LT(shut->x, DOOR_LEFT);
    EXPECT_GT(shut->x, DOOR_LEFT - 60.0f) << "held at the door";
    EXPECT_EQ(count("SFX/WHIP2"), 1);
    const HeroFrame* open = frameAt(frames, 6500);
    ASSERT_NE(open, nullptr);
    EXPECT_GT(open->x, DOOR_RIGHT);
    vuz::video::IImage* before = loadOutputPicture("mech_door_shut.png");
    vuz::video::IImage* falling = loadOutputPicture("mech_door_falling.png");
    ASSERT_TRUE(before && falling);
    EXPECT_GT(differingPixels(before, falling), 1000) << "the door has moved down";
    before->drop();
    falling->drop();

    // The plank swings when he lands on its left half; the press plate
    // sinks under him and springs back.
    EXPECT_GE(count("SFX/CLOSE2"), 1);
    EXPECT_GE(count("SFX/SCOOTER2"), 1);
    EXPECT_GE(count("SFX/WORMHOP"), 1);

    // The fan catches him where it stands, spins him and throws him right.
    const auto caught = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) { return f.state == STATE_SPIN; });
    ASSERT_NE(caught, frames.end());
    EXPECT_EQ(caught->x, FAN_X);
    EXPECT_EQ(count("SFX/FAN"), 1);
    const HeroFrame* thrown = frameAt(frames, 10750);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->state, STATE_SPIN);
    EXPECT_EQ(thrown->anim, ANIM_LAUNCHED);
    EXPECT_EQ(thrown->vx, 950.0f);
    EXPECT_GT(thrown->x, FAN_X);

    // Thrown most of the way, he walks into the level's end, which leads
    // into the lab corridors.
    EXPECT_EQ(levelsPlayed(run.errors), (std::vector<int>{LAB_LEVEL, LAB_LEVEL + 1})) << run.errors.substr(0, 2000);
}

} // namespace
