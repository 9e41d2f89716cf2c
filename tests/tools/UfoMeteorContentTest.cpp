// The UFO's and the meteor shower's content as the generator writes it: the
// saucer's animations with a body on every step, reaching in its beam down
// to the hero it hovers over; the stones of three sizes and the big one's
// break; their tuning tables whole, the damage of the beam and of the
// middle and big stones, and their sounds in the planet level's bank.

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

// Animation a of the sprite: the bodies of its steps, each checked to be there.
std::vector<SpriteRect> bodiesOf(const SpriteData& sprite, int a)
{
    std::vector<SpriteRect> bodies;
    if (static_cast<std::size_t>(a) >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << a;
        return bodies;
    }
    EXPECT_FALSE(sprite.Anims[a].AFrames.empty()) << "animation " << a;
    for (const SpriteAFrame& step : sprite.Anims[a].AFrames) {
        EXPECT_GT(step.Time, 0) << "animation " << a;
        if (static_cast<std::size_t>(step.Frame) >= sprite.Frames.size() || sprite.Frames[step.Frame].Rects.empty()) {
            ADD_FAILURE() << "animation " << a << " has a step without a body";
            continue;
        }
        bodies.push_back(sprite.Frames[step.Frame].Rects[0]);
    }
    return bodies;
}

TEST(UfoContent, TheSaucerHasItsAnimationsAndItsBeamReachesTheHeroBelowIt)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_planet/ufo.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    for (int a : {0, 2, 3, 4, 5})
        for (const SpriteRect& body : bodiesOf(s.Sprite, a))
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom > 0) << "animation " << a;
    EXPECT_GE(s.Sprite.Anims[4].AFrames.size(), 3u) << "the wreck slips at the burst's third step";
    // It chases a point 150 px above the hero's feet: there its body must
    // overlap his, or it never offers the beam.
    for (int a : {0, 2, 3})
        for (const SpriteRect& body : bodiesOf(s.Sprite, a))
            EXPECT_GE(body.Bottom, 120) << "animation " << a;
}

TEST(MeteorContent, StonesOfThreeSizesAndTheBigOnesBreak)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_planet/meteor.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    int width[3] = {0, 0, 0};
    for (int a = 0; a < 3; ++a)
        for (const SpriteRect& body : bodiesOf(s.Sprite, a))
            width[a] = body.Right - body.Left;
    EXPECT_LT(width[0], width[1]);
    EXPECT_LT(width[1], width[2]);
    const std::vector<SpriteRect> breaking = bodiesOf(s.Sprite, 3);
    EXPECT_GE(breaking.size(), 2u);
    int ticks = 0;
    for (const SpriteAFrame& step : s.Sprite.Anims[3].AFrames)
        ticks += step.Time;
    // Seen, and released soon: 21.3 ticks a second.
    EXPECT_GE(ticks, 6);
    EXPECT_LE(ticks, 22);
}

TEST(UfoMeteorContent, TheirTablesAreWholeAndTheirAttacksHurt)
{
    const test::ConfigTable ufo = test::configTable("ufo_params()");
    EXPECT_EQ(ufo.KeyCount, 6);
    for (const char* key : {"UFO_PURSUE_SPEED", "UFO_PURSUE_OFFSET_Y", "UFO_PURSUE_ACCE_SPEED", "UFO_RISE_SPEED",
                            "UFO_FALLDOWN_SPEED", "UFO_RISE_HEIGHT"})
        EXPECT_EQ(ufo.Numbers.count(key), 1u) << key;
    EXPECT_LT(ufo.Numbers.at("UFO_PURSUE_OFFSET_Y"), 0.0) << "above the hero";

    const test::ConfigTable meteor = test::configTable("meteor_params()");
    EXPECT_EQ(meteor.KeyCount, 14);
    for (const char* key :
         {"METEOR_STONE_TIME", "METEOR_STONE_INTERVAL", "METEOR_STONE_INTERVAL_DAMPING", "METEOR_STONE_MIN_INTERVAL",
          "METEOR_STONE_SIN_PARAM_LITTLE", "METEOR_MIDDLE_STONE_START", "METEOR_STONE_SIN_PARAM_MIDDLE",
          "METEOR_BIG_STONE_START", "METEOR_STONE_SIN_PARAM_BIG", "METEOR_MIDDLE_STONE_SECOND_START",
          "METEOR_STONE_SIN_SCONED_MIDDLE", "METEOR_LITTLE_STONE_SECOND_START", "METEOR_STONE_SIN_SCONED_LITTLE",
          "METEOR_STONE_SPEED"})
        EXPECT_EQ(meteor.Numbers.count(key), 1u) << key;
    EXPECT_GT(meteor.Numbers.at("METEOR_STONE_MIN_INTERVAL"), 0.0) << "stones never come every frame";

    for (const char* attack : {"ufo", "rock_medium", "rock_big"})
        EXPECT_GT(test::attackHeroDamage(attack), 0.0) << attack;
}

TEST(UfoMeteorContent, TheirSoundsAreInThePlanetLevelsBank)
{
    EXPECT_EQ(test::soundsMissingFrom({"tibbet"}, {"SFX/SONAR", "SFX/METALHIT", "SFX/SLIP", "SFX/BONK8", "SFX/CRASH2"}),
              std::vector<std::string>());
}

} // namespace
