// The lab's green organ with its small worms, the jumping brain and the
// electric ball as the generator writes them: every animation the actors
// play, each step with a body, the worms' bodies small beside the organ's,
// the ball's arcs reaching over a hero standing on it; their tuning, hit
// points and damage, and their sounds in the lab's bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ActorMeasures.h"
#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"
#include "SpriteSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::HERO;

using test::stepRects;

int width(const SpriteRect& r)
{
    return r.Right - r.Left;
}

} // namespace

TEST(GreenOrganContent, TheOrgansAndTheWormsAnimationsEachStepWithABody)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/green_organ.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(s.Sprite.Anims.size(), 9u);
    for (std::size_t a = 0; a < 9; ++a)
        for (const std::vector<SpriteRect>& rects : stepRects(s.Sprite, a)) {
            ASSERT_FALSE(rects.empty()) << "animation " << a;
            EXPECT_TRUE(rects[0].Left < 0 && rects[0].Right > 0 && rects[0].Top < 0) << "animation " << a;
        }
    EXPECT_GE(s.Sprite.Anims[0].AFrames.size(), 2u) << "the organ breathes";
    const SpriteRect organ = stepRects(s.Sprite, 0)[0][0];
    EXPECT_EQ(organ.Bottom, 0) << "the organ sits on its position";
    // A worm's body circle reaches 8 px below its position: its belly too.
    for (std::size_t a = 3; a <= 7; ++a)
        for (const std::vector<SpriteRect>& rects : stepRects(s.Sprite, a)) {
            EXPECT_LT(width(rects[0]), width(organ)) << "animation " << a;
            EXPECT_EQ(rects[0].Bottom, 8) << "animation " << a;
        }
}

TEST(JumpBrainContent, FourOneShotAnimationsWithTheBodyDownToItsCircle)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/brain_jump.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    ASSERT_EQ(s.Sprite.Anims.size(), 4u);
    for (std::size_t a = 0; a < 4; ++a)
        for (const std::vector<SpriteRect>& rects : stepRects(s.Sprite, a)) {
            ASSERT_FALSE(rects.empty()) << "animation " << a;
            EXPECT_EQ(rects[0].Bottom, 8) << "animation " << a;
            EXPECT_GE(width(rects[0]), width(HERO)) << "animation " << a;
        }
}

TEST(ElectricBallContent, ItsUpperHalfCatchesFeetAndItsArcsReachOverTheHero)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/elec_ball.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    ASSERT_EQ(s.Sprite.Anims.size(), 1u);
    for (const std::vector<SpriteRect>& rects : stepRects(s.Sprite, 0)) {
        ASSERT_GE(rects.size(), 2u) << "a body and an attack box";
        const SpriteRect& body = rects[0];
        const SpriteRect& attack = rects[1];
        // The ball's position is on the path: its upper half above it.
        EXPECT_TRUE(body.Top < 0 && body.Bottom > 0 && body.Left < 0 && body.Right > 0);
        EXPECT_LE(attack.Top, HERO.Top) << "over a hero standing on it";
        EXPECT_GE(attack.Bottom, 0);
        EXPECT_GE(width(attack), width(HERO));
    }
}

TEST(LabCreaturesContent, TheirTuningHitPointsDamageAndSoundsInTheLabBank)
{
    const test::ConfigTable lab = test::configTable("lab_params()");
    for (const char* key :
         {"GREEN_ORGAN_WAITTIME", "GREEN_ORGAN_ATTACK_VX", "GREEN_ORGAN_ATTACK_VY", "GREEN_ORGAN_WORM_JUMP_V_X_MIN",
          "GREEN_ORGAN_WORM_JUMP_V_X_MAX", "GREEN_ORGAN_WORM_MOVE_V_X", "JUMP_BRAIN_INIT_V_X",
          "LEVIN_BALL_TRIGGER_DELAY_TIME"}) {
        ASSERT_EQ(lab.Numbers.count(key), 1u) << key;
        EXPECT_GT(lab.Numbers.at(key), 0.0) << key;
    }
    for (const char* key : {"GREEN_ORGAN_WORM_JUMP_V_Y", "JUMP_BRAIN_INIT_V_Y"}) {
        ASSERT_EQ(lab.Numbers.count(key), 1u) << key;
        EXPECT_LT(lab.Numbers.at(key), 0.0) << key << " rises";
    }
    EXPECT_LE(lab.Numbers.at("GREEN_ORGAN_WORM_JUMP_V_X_MIN"), lab.Numbers.at("GREEN_ORGAN_WORM_JUMP_V_X_MAX"));
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    for (const char* key : {"CROW", "ATTACHWORM", "BIT_BLOOD"}) {
        ASSERT_EQ(hp.Numbers.count(key), 1u) << key;
        EXPECT_GT(hp.Numbers.at(key), 0.0) << key;
    }
    for (const char* kind : {"crowattack", "general", "electric"})
        EXPECT_GT(test::attackHeroDamage(kind), 0.0) << kind;
    EXPECT_EQ(test::soundsMissingFrom({"lab_01"}, {"SFX/FART4", "SFX/ELECTRICBUZZ"}), std::vector<std::string>());
}
