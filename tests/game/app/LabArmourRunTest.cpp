// The real game in the lab's storm hall: under the stormy sky and its
// clouds the hero runs into the fan, which knocks his suit off and throws
// him right; the suit drops at the fan and its wind carries it a little
// right, and the bare hero walks back and jumps onto it to wear it again.
// Pictures stay in the tests' output folder to be looked at: the storm sky
// with its clouds, the hero caught by the fan beside his fallen suit, the
// throw, the bare hero and the suited hero.

#include "SceneRunSupport.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace test;

const int STATE_FAN_SPIN = 14;
const int ANIM_FAN_CAUGHT = 87;
const int ANIM_FAN_LAUNCHED = 88;
const float LAB_FAN_X = 8000.0f;
// The hero starts in the storm hall, a few steps before the fan.
const int ARMOUR_START_X = 7600;

bool wearsNoSuit(int anim)
{
    return anim >= 79 && anim <= 86;
}

const std::vector<std::string> ARMOUR_PICTURES = {"lab_storm_sky.png", "lab_fan_caught.png", "lab_fan_throw.png",
                                           "lab_bare.png", "lab_suited.png"};

// Right into the fan; once thrown, back left and a jump onto the suit.
std::string armourScript()
{
    const std::string out = TempDir::outputDir() + "/";
    return "at 0 pad\n"
           "at 1300 down 0 240 160\n"
           "at 1400 up 0 240 160\n"
           "at 1500 down 0 140 235\n"
           "at 2100 screenshot " + out + "lab_storm_sky.png\n"
           "at 2600 up 0 140 235\n"
           "at 2700 screenshot " + out + "lab_fan_caught.png\n"
           "at 3500 screenshot " + out + "lab_fan_throw.png\n"
           "at 4000 down 0 26 235\n"
           "at 4200 screenshot " + out + "lab_bare.png\n"
           "at 5100 down 1 423 290\n"
           "at 5250 up 1 423 290\n"
           "at 5750 up 0 26 235\n"
           "at 6200 screenshot " + out + "lab_suited.png\n"
           "at 6500 quit\n";
}

TEST(ScriptedRun, TheLabsFanKnocksTheSuitOffAndTheBareHeroLandsOnItToWearItAgain)
{
    for (const std::string& picture : ARMOUR_PICTURES)
        std::filesystem::remove(TempDir::outputDir() + "/" + picture);
    TempDir dir;
    stageGameWithTuning(dir, {});
    startHeroAt(dir, "lab_01", ARMOUR_START_X);
    dir.write("armour.run", armourScript());
    const GameRun run =
        runGame({"--level", "lab_01", "--script", "armour.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const std::string& picture : ARMOUR_PICTURES)
        ASSERT_TRUE(std::filesystem::exists(TempDir::outputDir() + "/" + picture)) << picture;
    const std::vector<HeroFrame> frames = heroTrace(run.errors);
    ASSERT_GE(frames.size(), 150u) << run.errors;
    const std::vector<std::string> sounds = soundTrace(run.errors);
    const auto count = [&sounds](const char* name) { return std::count(sounds.begin(), sounds.end(), name); };

    // Suited until the fan catches him where it stands; spun, then thrown
    // right, bare.
    const auto caught = std::find_if(frames.begin(), frames.end(), [](const HeroFrame& f) { return f.state == STATE_FAN_SPIN; });
    ASSERT_NE(caught, frames.end()) << "never caught by the fan";
    for (auto f = frames.begin(); f != caught; ++f)
        EXPECT_FALSE(wearsNoSuit(f->anim)) << "suited before the fan, frame " << f->frame;
    EXPECT_EQ(caught->x, LAB_FAN_X);
    EXPECT_EQ(caught->anim, ANIM_FAN_CAUGHT);
    EXPECT_EQ(count("SFX/FAN"), 1) << "caught once";
    const HeroFrame* thrown = frameAt(frames, 3500);
    ASSERT_NE(thrown, nullptr);
    EXPECT_EQ(thrown->state, STATE_FAN_SPIN);
    EXPECT_EQ(thrown->anim, ANIM_FAN_LAUNCHED);
    EXPECT_EQ(thrown->vx, 950.0f);
    const auto landed = std::find_if(caught, frames.end(), [](const HeroFrame& f) { return f.state != STATE_FAN_SPIN; });
    ASSERT_NE(landed, frames.end());
    EXPECT_TRUE(wearsNoSuit(landed->anim)) << landed->anim;
    const HeroFrame* bare = frameAt(frames, 4200);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(wearsNoSuit(bare->anim)) << "the picture shows him bare";

    // Coming down onto the suit he wears it again, moved to where it lay:
    // past the fan's reach, behind the place he was thrown to.
    const auto suited = std::find_if(landed, frames.end(), [](const HeroFrame& f) { return !wearsNoSuit(f.anim); });
    ASSERT_NE(suited, frames.end()) << "never suited again";
    EXPECT_EQ(count("SFX/DRIP1"), 1);
    EXPECT_GT(suited->x, LAB_FAN_X + 100.0f) << "the fan's wind carried the suit right";
    EXPECT_LT(suited->x, landed->x);
    EXPECT_NEAR(suited->y, landed->y, 1.0f) << "on the floor";
    const auto previous = std::prev(suited);
    EXPECT_EQ(previous->state, 2) << "from a jump";
    const HeroFrame* shown = frameAt(frames, 6200);
    ASSERT_NE(shown, nullptr);
    EXPECT_FALSE(wearsNoSuit(shown->anim)) << "the picture shows him suited";
    for (auto f = suited; f != frames.end(); ++f)
        EXPECT_FALSE(wearsNoSuit(f->anim)) << "suited after it, frame " << f->frame;

    // The pictures: the bare and the suited hero differ where he stands.
    vuz::video::IImage* barePicture = loadOutputPicture("lab_bare.png");
    vuz::video::IImage* suitedPicture = loadOutputPicture("lab_suited.png");
    ASSERT_TRUE(barePicture && suitedPicture);
    EXPECT_GT(differingPixels(barePicture, suitedPicture), 1000);
    barePicture->drop();
    suitedPicture->drop();
}

} // namespace
