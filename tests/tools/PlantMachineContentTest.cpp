// The planet levels' plant and machine as the generator writes them: every
// animation they play with a body on each step, the plant's played-once
// ones of a time that ends and its splinters small shards about their
// centre; their tuning, their attacks' damage and their sounds in the
// planet level's bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

struct Step
{
    int ticks;
    SpriteRect body;
};

// Each step of the animation with the first rectangle of its frame; a step
// without one fails the test.
std::vector<Step> stepsOf(const SpriteData& sprite, std::size_t anim)
{
    std::vector<Step> steps;
    if (anim >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << anim;
        return steps;
    }
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
        EXPECT_TRUE(framed) << "animation " << anim << " has a step without a body";
        if (framed)
            steps.push_back({step.Time, sprite.Frames[step.Frame].Rects[0]});
    }
    EXPECT_FALSE(steps.empty()) << "animation " << anim;
    return steps;
}

} // namespace

TEST(PlantContent, ElevenAnimationsOfABodyOnItsFootTheSplintersSmallShards)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_planet/plant.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(s.Sprite.Anims.size(), 11u);
    for (std::size_t a = 0; a <= 10; ++a) {
        const bool splinter = a == 6 || a == 7;
        int ticks = 0;
        for (const Step& step : stepsOf(s.Sprite, a)) {
            EXPECT_GT(step.ticks, 0) << "animation " << a;
            ticks += step.ticks;
            EXPECT_TRUE(step.body.Left < 0 && step.body.Right > 0 && step.body.Top < 0) << "animation " << a;
            if (splinter) {
                EXPECT_GT(step.body.Bottom, 0) << "a shard about its centre, animation " << a;
                EXPECT_LE(step.body.Right - step.body.Left, 40) << "animation " << a;
            } else {
                EXPECT_EQ(step.body.Bottom, 0) << "the plant stands on its foot, animation " << a;
                EXPECT_GE(step.body.Right - step.body.Left, 40) << "animation " << a;
            }
        }
        // Seen, and not a long wait: 21.3 ticks a second.
        EXPECT_GE(ticks, 4) << "animation " << a;
        EXPECT_LE(ticks, 40) << "animation " << a;
    }
}

TEST(PlantContent, ItsTableHoldsItsOneKeyAndItsBiteHurts)
{
    const test::ConfigTable plant = test::configTable("plant_params()");
    EXPECT_EQ(plant.KeyCount, 1);
    ASSERT_EQ(plant.Numbers.count("PLANT_HURT_TIME"), 1u);
    EXPECT_GT(plant.Numbers.at("PLANT_HURT_TIME"), 0.0);
    EXPECT_GT(test::attackHeroDamage("plant"), 0.0);
}

TEST(MachineContent, ItRollsWithItsBodyOnTheGroundOnEveryStep)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_planet/machine.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    const std::vector<Step> steps = stepsOf(s.Sprite, 0);
    EXPECT_GE(steps.size(), 2u) << "its wheels turn";
    for (const Step& step : steps) {
        EXPECT_GT(step.ticks, 0);
        EXPECT_TRUE(step.body.Left < 0 && step.body.Right > 0 && step.body.Top < 0);
        EXPECT_EQ(step.body.Bottom, 0) << "it rolls on the ground";
        EXPECT_GE(step.body.Right - step.body.Left, 60);
    }
}

TEST(MachineContent, ItHasHitPointsAndItsTouchHurts)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("MACHINE"), 1u);
    EXPECT_GT(hp.Numbers.at("MACHINE"), 0.0);
    EXPECT_GT(test::attackHeroDamage("machine"), 0.0);
}

TEST(PlanetEnemiesContent, ThePlanetLevelsBankHoldsThePlantsAndTheMachinesSounds)
{
    EXPECT_EQ(test::soundsMissingFrom({"tibbet"}, {"SFX/SPLOCH", "SFX/FART4", "SFX/CAGE", "SFX/CRASH2"}),
              std::vector<std::string>());
}
