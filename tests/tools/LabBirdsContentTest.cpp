// The lab birds' content as the generator writes it: the egg cock's and the
// fly chicken's animations with a body on every step, long enough for what
// happens during them, their eggs and missiles small; the bomb's sprite;
// the lab's tuning table whole, the fly chicken's hit points, the damage of
// eggs, bombs and touches, and their sounds in the lab levels' bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"
#include "SpriteSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

const float MS_PER_TICK = 1000.0f / 21.333334f;

using test::stepBodies;

float lengthMs(const SpriteData& sprite, std::size_t a)
{
    int ticks = 0;
    for (const SpriteAFrame& step : sprite.Anims[a].AFrames)
        ticks += step.Time;
    return static_cast<float>(ticks) * MS_PER_TICK;
}

TEST(LabBirdsContent, TheCockStandsOnItsPositionAndThrowsLateEnoughInItsAttacks)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/cock.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 18u);
    for (std::size_t a : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 14})
        for (const SpriteRect& body : stepBodies(s.Sprite, a)) {
            EXPECT_EQ(body.Bottom, 0) << "animation " << a << ": it stands on its position";
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < -100) << "animation " << a;
        }
    // It throws at step 5 of 10 and step 7 of 11 and 12.
    EXPECT_GE(s.Sprite.Anims[10].AFrames.size(), 6u);
    EXPECT_GE(s.Sprite.Anims[11].AFrames.size(), 8u);
    EXPECT_GE(s.Sprite.Anims[12].AFrames.size(), 8u);
    // The egg comes 300 ms into laying.
    EXPECT_GT(lengthMs(s.Sprite, 4), 300.0f);
}

TEST(LabBirdsContent, TheChickenFliesAboutItsMiddleAndItsFallLastsForSeveralShots)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/cock.bsprite");
    ASSERT_GE(s.Sprite.Anims.size(), 18u);
    for (std::size_t a : {7, 8, 9})
        for (const SpriteRect& body : stepBodies(s.Sprite, a))
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom > 0) << "animation " << a;
    // A shot every 150 ms while it runs.
    EXPECT_GT(lengthMs(s.Sprite, 9), 600.0f);
    // The eggs and the missiles are small, the missile about its middle.
    for (std::size_t a : {13, 17})
        for (const SpriteRect& body : stepBodies(s.Sprite, a))
            EXPECT_LE(body.Right - body.Left, 40) << "animation " << a;
    for (const SpriteRect& body : stepBodies(s.Sprite, 17))
        EXPECT_TRUE(body.Top < 0 && body.Bottom > 0);

    const test::LoadedSprite bomb = test::loadProjectSprite("2d/lv03/bomb_cat.bsprite");
    stepBodies(bomb.Sprite, 2);
}

TEST(LabBirdsContent, TheLabTableIsWholeAndTheBirdsHurtAndCanBeHurt)
{
    const test::ConfigTable lab = test::configTable("lab_params()");
    EXPECT_EQ(lab.KeyCount, 26);
    for (const char* key :
         {"GREEN_ORGAN_WAITTIME", "GREEN_ORGAN_ATTACK_VX", "GREEN_ORGAN_ATTACK_VY", "GREEN_ORGAN_WORM_JUMP_V_X_MIN",
          "GREEN_ORGAN_WORM_JUMP_V_X_MAX", "GREEN_ORGAN_WORM_JUMP_V_Y", "GREEN_ORGAN_WORM_MOVE_V_X",
          "JUMP_BRAIN_INIT_V_X", "JUMP_BRAIN_INIT_V_Y", "LEVIN_BALL_TRIGGER_DELAY_TIME", "EYEBALL_V_X",
          "EYEBALL_V_Y", "EYEBALL_WAIT_TIME", "EYEBALL_FLY_TIME", "IRON_CAGE_MOVE_SPEED", "IRON_CAGE_PAUSE_TIME",
          "IRON_CAGE_EVENT_TIME", "SEND_INTERVAL_TIME", "LAUNCHER_BALL_SPEED", "ATTACK_DISTANCE",
          "PURSUE_DISTANCE", "PURSUE_VELOCITY", "HURT_BACK_VELOCITY", "RUNAWAY_VELOCITY_X", "RUNAWAY_VELOCITY_Y",
          "THROW_INTERVAL_TIME"})
        EXPECT_EQ(lab.Numbers.count(key), 1u) << key;

    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("FLYCHICKEN"), 1u);
    EXPECT_GT(hp.Numbers.at("FLYCHICKEN"), test::attackHeroDamage("chickenbomb")) << "more than one own bomb";
    for (const char* attack : {"egg", "chickenbomb", "general"})
        EXPECT_GT(test::attackHeroDamage(attack), 0.0) << attack;
}

TEST(LabBirdsContent, TheirSoundsAreInTheLabLevelsBank)
{
    EXPECT_EQ(test::soundsMissingFrom({"lab_02", "lab_03"}, {"SFX/CHICKEN1", "SFX/CHICKEN2", "SFX/EXPLOSION",
                                                             "SFX/CRASH1", "SFX/CRASH2", "SFX/CRASH3"}),
              std::vector<std::string>());
}

} // namespace
