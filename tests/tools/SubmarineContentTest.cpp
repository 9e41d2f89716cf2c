// The submarine's and the valve's content as the generator writes it: the
// hull shows its damage in steps of pictures of their own and crashes once,
// every step with the hull's box and the box it docks by; its jets play
// their four animations; the valve's box gives the charge point above the
// sea bed; the configuration script the submarine's fourteen tuning keys
// with values that let it move, knock and charge; the underwater levels'
// banks its sounds.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace contentgen;

namespace {

const int ANIM_HULL = 0;
const int ANIM_CRASH = 1;
const int JET_ANIMS = 4;
// The riders stand this far above the submarine's position (the hero's
// WORM_SUBMARINE_STAND_OFFSET_Y).
const int RIDER_FEET = -60;

// Every step of the animation: some time, and the frame it shows.
std::vector<const SpriteFrame*> stepsOf(const SpriteData& sprite, int anim)
{
    std::vector<const SpriteFrame*> frames;
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        EXPECT_GT(step.Time, 0) << "animation " << anim << ": a step of no time never ends";
        if (static_cast<size_t>(step.Frame) >= sprite.Frames.size()) {
            ADD_FAILURE() << "animation " << anim << " steps past the frames";
            continue;
        }
        frames.push_back(&sprite.Frames[step.Frame]);
    }
    EXPECT_FALSE(frames.empty()) << "animation " << anim;
    return frames;
}

} // namespace

TEST(SubmarineContent, TheHullShowsItsDamageStepByStepAndEveryStepHasItsTwoBoxes)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_underwater/submarine.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 2u);
    std::set<int> damage;
    for (const SpriteAFrame& step : s.Sprite.Anims[ANIM_HULL].AFrames)
        damage.insert(step.Frame);
    EXPECT_GE(damage.size(), 3u) << "a clean hull, a damaged one and a wreck at least";
    EXPECT_EQ(damage.size(), s.Sprite.Anims[ANIM_HULL].AFrames.size()) << "each step of damage its own picture";
    for (int a : {ANIM_HULL, ANIM_CRASH}) {
        for (const SpriteFrame* frame : stepsOf(s.Sprite, a)) {
            ASSERT_GE(frame->Rects.size(), 2u) << "animation " << a << ": the hull's box and the docking box";
            const SpriteRect& hull = frame->Rects[0];
            const SpriteRect& dock = frame->Rects[1];
            EXPECT_TRUE(hull.Left < 0 && hull.Right > 0 && hull.Top < 0 && hull.Bottom >= 0) << "animation " << a;
            // A hero landing on it touches the hull where he will stand.
            EXPECT_LE(hull.Top, RIDER_FEET) << "animation " << a;
            EXPECT_GT(hull.Bottom, RIDER_FEET) << "animation " << a;
            EXPECT_TRUE(dock.Left >= hull.Left && dock.Right <= hull.Right && dock.Top >= hull.Top &&
                        dock.Bottom <= hull.Bottom)
                << "animation " << a << ": the docking box within the hull";
            EXPECT_TRUE(dock.Left < dock.Right && dock.Top < dock.Bottom) << "animation " << a;
        }
    }
    EXPECT_FALSE(s.Sheets.empty());
}

TEST(SubmarineContent, TheJetsPlayTheirFourAnimationsAboutTheirPivot)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_underwater/submarine_jet.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    ASSERT_GE(s.Sprite.Anims.size(), static_cast<size_t>(JET_ANIMS));
    for (int a = 0; a < JET_ANIMS; ++a)
        for (const SpriteFrame* frame : stepsOf(s.Sprite, a)) {
            // Turned about its pivot, a jet must hang on it, not beside it.
            EXPECT_TRUE(frame->MinX < 0 && frame->MaxX > 0) << "animation " << a;
            EXPECT_LE(frame->MinY, 0) << "animation " << a;
            EXPECT_LE(frame->MaxY - frame->MinY, 120) << "animation " << a << ": a jet, not a second submarine";
        }
    EXPECT_FALSE(s.Sheets.empty());
}

TEST(SubmarineContent, TheValvesChargePointStandsHighEnoughForTheDockedSubmarineToClearTheFloor)
{
    // The docked submarine's circle: its radius a quarter of its hull box's
    // width and height, about the docking box's centre on the charge point.
    const test::LoadedSprite hull = test::loadProjectSprite("2d/lv_underwater/submarine.bsprite");
    ASSERT_FALSE(hull.Sprite.Frames.empty());
    ASSERT_FALSE(hull.Sprite.Frames[0].Rects.empty());
    const SpriteRect& body = hull.Sprite.Frames[0].Rects[0];
    const int radius = (body.Right - body.Left + body.Bottom - body.Top) / 4;
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_underwater/valve.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    ASSERT_GE(s.Sprite.Anims.size(), 1u);
    for (const SpriteFrame* frame : stepsOf(s.Sprite, 0)) {
        ASSERT_FALSE(frame->Rects.empty()) << "a step without the box the submarine docks at";
        const SpriteRect& box = frame->Rects[0];
        EXPECT_TRUE(box.Left < 0 && box.Right > 0) << "centred on its foot";
        EXPECT_LT((box.Top + box.Bottom) / 2 + radius, 0) << "the docked submarine above the sea bed";
        EXPECT_EQ(box.Bottom, 0) << "standing on its position";
    }
    EXPECT_FALSE(s.Sheets.empty());
}

TEST(SubmarineContent, ItsTuningHasItsFourteenKeysWithPlayableValuesAndItsSoundsAreInTheUnderwaterBanks)
{
    const test::ConfigTable tuning = test::configTable("submarine_params()");
    EXPECT_EQ(tuning.KeyCount, 14);
    for (const char* key :
         {"SUBMARINE_ENGINE_LEFT_X_OFFSET", "SUBMARINE_ENGINE_RIGHT_X_OFFSET", "SUBMARINE_ENGINE_ACC",
          "SUBMARINE_WATER_ACC", "SUBMARINE_ENGINE_ANGLE_INC", "SUBMARINE_SPEED_MAX", "SUBMARINE_START_TICKER",
          "SUBMARINE_MAX_TICKER", "SUBMARINE_CHARGE_MULTIPLIER", "SUBMARINE_CHARGE_END_SPEED_X",
          "SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE", "SUBMARINE_COLLISION_DAMAGE", "SUBMARINE_WORM_BUBBLE_OFFSET_X",
          "SUBMARINE_WORM_BUBBLE_OFFSET_Y"})
        ASSERT_EQ(tuning.Numbers.count(key), 1u) << key;
    const auto n = [&tuning](const char* key) { return tuning.Numbers.at(key); };
    EXPECT_LT(n("SUBMARINE_ENGINE_LEFT_X_OFFSET"), 0.0);
    EXPECT_GT(n("SUBMARINE_ENGINE_RIGHT_X_OFFSET"), 0.0);
    EXPECT_GT(n("SUBMARINE_ENGINE_ACC"), n("SUBMARINE_WATER_ACC")) << "the engine beats the drag";
    EXPECT_GT(n("SUBMARINE_WATER_ACC"), 0.0) << "it comes to rest";
    EXPECT_GT(n("SUBMARINE_ENGINE_ANGLE_INC"), 0.0);
    EXPECT_GT(n("SUBMARINE_START_TICKER"), 0.0);
    EXPECT_GE(n("SUBMARINE_MAX_TICKER"), 1000.0);
    EXPECT_GT(n("SUBMARINE_CHARGE_MULTIPLIER"), 0.0);
    EXPECT_GT(n("SUBMARINE_CHARGE_END_SPEED_X"), 0.0) << "pushed off the valve";
    // A head-on knock at full speed hurts; a nudge does not.
    EXPECT_GT(2.0 * n("SUBMARINE_SPEED_MAX"), n("SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE"));
    EXPECT_GT(n("SUBMARINE_COLLISION_MIN_SPEED_DIFFERENCE"), 0.0);
    EXPECT_GE(n("SUBMARINE_COLLISION_DAMAGE"), 1.0);
    EXPECT_LT(n("SUBMARINE_COLLISION_DAMAGE"), 100.0) << "more than one knock before the wreck";
    for (const char* level : {"underWater_1", "underWater_2"}) {
        const std::set<std::string> bank = test::levelBankSounds(level);
        for (const char* sound : {"SFX/SONAR", "SFX/GLASS1", "SFX/GLASS2", "SFX/SCREAM4X", "SFX/CRASH2"})
            EXPECT_EQ(bank.count(sound), 1u) << level << " lacks " << sound;
    }
}
