// The intestine world's small enemies as the generator writes them: the
// iron fish hovering about its middle, the gold ball with its squash that
// shows the bouncing frame once, the organ wheel's four speeds, each with a
// body on every step about the default round body; the fish's hit points,
// the touches' damage and the fish's sound in the intestine level's bank.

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

// The default body of a ball or wheel: a circle of radius 20 centred 12 px
// above the position.
const int SHAPE_RADIUS = 20;
const int SHAPE_RISE = 12;

using test::stepBodies;

int ticksPerStep(const SpriteData& sprite, std::size_t a)
{
    int ticks = 0;
    for (const SpriteAFrame& step : sprite.Anims[a].AFrames)
        ticks += step.Time;
    return ticks / static_cast<int>(sprite.Anims[a].AFrames.size());
}

// The box of a hopping or rolling body: about its round shape.
void expectRoundBody(const SpriteRect& body, std::size_t a)
{
    EXPECT_LE(body.Left, -SHAPE_RADIUS + 4) << "animation " << a;
    EXPECT_GE(body.Right, SHAPE_RADIUS - 4) << "animation " << a;
    EXPECT_LE(body.Top, -SHAPE_RISE - SHAPE_RADIUS + 4) << "animation " << a;
    EXPECT_GE(body.Bottom, SHAPE_RADIUS - SHAPE_RISE - 4) << "animation " << a;
}

TEST(IntestineEnemiesContent, TheIronFishHoversAboutItsMiddle)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_organ/helicopter_fish.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    for (const SpriteRect& body : stepBodies(s.Sprite, 0))
        EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom > 0);
    EXPECT_GE(s.Sprite.Anims[0].AFrames.size(), 2u) << "its rotor turns";
}

TEST(IntestineEnemiesContent, TheGoldBallSquashesOnceOntoItsBouncingFrameAndFlies)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_organ/gold_ball.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_EQ(s.Sprite.Anims.size(), 2u);
    for (std::size_t a : {0, 1})
        for (const SpriteRect& body : stepBodies(s.Sprite, a))
            expectRoundBody(body, a);
    // The ball hops only while the squash shows frame 1.
    int bouncing = 0;
    for (const SpriteAFrame& step : s.Sprite.Anims[0].AFrames)
        bouncing += step.Frame == 1 ? 1 : 0;
    EXPECT_EQ(bouncing, 1);
    for (const SpriteAFrame& step : s.Sprite.Anims[1].AFrames)
        EXPECT_NE(step.Frame, 1) << "the flight never shows the squash";
    EXPECT_NE(s.Sprite.Anims[0].AFrames[0].Frame, 1) << "it lands before it squashes flat";
}

TEST(IntestineEnemiesContent, TheOrganWheelTurnsSlowerInEachOfItsFourAnimations)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_organ/organ_wheel.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_EQ(s.Sprite.Anims.size(), 4u);
    for (std::size_t a = 0; a < 4; ++a)
        for (const SpriteRect& body : stepBodies(s.Sprite, a))
            expectRoundBody(body, a);
    for (std::size_t a = 1; a < 4; ++a)
        EXPECT_GT(ticksPerStep(s.Sprite, a), ticksPerStep(s.Sprite, a - 1)) << "animation " << a;
}

TEST(IntestineEnemiesContent, TheFishHasHitPointsTheTouchesHurtAndItsSoundIsInTheIntestineBank)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("IRONFISH"), 1u);
    EXPECT_GT(hp.Numbers.at("IRONFISH"), 0.0);
    for (const char* attack : {"general", "shitball"})
        EXPECT_GT(test::attackHeroDamage(attack), 0.0) << attack;
    EXPECT_EQ(test::soundsMissingFrom({"organ"}, {"SFX/FART4"}), std::vector<std::string>());
}

} // namespace
