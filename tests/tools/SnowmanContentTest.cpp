// The snowman's content as the generator writes it: its sprite holds the six
// animations it and its fireballs play, with a body box on every frame they
// show; the configuration script its thirteen tuning numbers and its hit
// points; the fire world's banks the sounds it plays.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>

using namespace contentgen;

TEST(SnowmanContent, TheSpriteHoldsEveryAnimationOfTheSnowmanAndItsFireballsWithABoxOnEveryFrame)
{
    const test::LoadedSprite snowman = test::loadProjectSprite("2d/lv03/snowman.bsprite");
    ASSERT_FALSE(snowman.File.empty());
    EXPECT_EQ(checkSprite(snowman.Sprite), "");
    EXPECT_EQ(snowman.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    // Standing, throwing, hiding, popping up, dying, the fireball.
    ASSERT_EQ(snowman.Sprite.Anims.size(), 6u);
    for (std::size_t a = 0; a < snowman.Sprite.Anims.size(); ++a) {
        const SpriteAnim& anim = snowman.Sprite.Anims[a];
        ASSERT_FALSE(anim.AFrames.empty()) << "animation " << a;
        // The hiding and the popping up show more than one picture: the
        // snowman is seen sinking and rising.
        std::set<int> shown;
        for (const SpriteAFrame& step : anim.AFrames) {
            EXPECT_GT(step.Time, 0) << "a step of no time stops the animation";
            ASSERT_LT(step.Frame, snowman.Sprite.Frames.size());
            shown.insert(step.Frame);
            ASSERT_FALSE(snowman.Sprite.Frames[step.Frame].Rects.empty()) << "frame " << step.Frame;
            const SpriteRect& box = snowman.Sprite.Frames[step.Frame].Rects[0];
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0) << "frame " << step.Frame;
        }
        EXPECT_GE(shown.size(), 2u) << "animation " << a;
    }
    // The standing snowman's feet are its position: its box reaches the ground.
    const SpriteRect& standing = snowman.Sprite.Frames[snowman.Sprite.Anims[0].AFrames[0].Frame].Rects[0];
    EXPECT_GE(standing.Bottom, 0);
    EXPECT_LE(standing.Top, -120) << "it stands taller than the hero";
}

TEST(SnowmanContent, TheScriptGivesItsThirteenNumbersNineHitPointsAndTheDamagesItUses)
{
    const test::ConfigTable table = test::configTable("snowman_params()");
    EXPECT_EQ(table.KeyCount, 13) << "a key the snowman does not read";
    const std::map<std::string, double> expected = {
        {"SNOWMAN_FIRE_TIME", 100.0},      {"FIRE_INTERVAL_TIME", 100.0},     {"FIREBALL_VELOCITY_X", 500.0},
        {"FIREBALL_VELOCITY_Y", 0.0},      {"FIRST_FIREBALL_OFFSET", 0.0},    {"SECOND_FIREBALL_OFFSET", -30.0},
        {"THIRD_FIREBALL_OFFSET", 20.0},   {"SNOWMAN_WAIT_TIME_ONE", 1000.0}, {"SNOWMAN_WAIT_TIME_TWO", 500.0},
        {"SNOWMAN_WAIT_TIME_THREE", 0.0},  {"SNOWMAN_RANDOM_POS_MIN", 280.0}, {"SNOWMAN_RANDOM_POS_MAX", 1400.0},
        {"SNOWMAN_RANDOM_POS_Y", 400.0},
    };
    EXPECT_EQ(table.Numbers, expected);

    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("SNOWMAN"), 1u);
    EXPECT_EQ(hp.Numbers.at("SNOWMAN"), 9.0);
    // Its touch and its fireballs, and the weapons that hurt it.
    const test::ConfigTable attack = test::configTable("weapon_damage_table().attackhero");
    EXPECT_EQ(attack.Numbers.count("general"), 1u);
    EXPECT_EQ(attack.Numbers.count("crowattack"), 1u);
    for (const char* weapon : {"whip", "shoot", "plasma"}) {
        const test::ConfigTable column = test::configTable(std::string("weapon_damage_table().") + weapon);
        EXPECT_GT(column.Numbers.count("snowman") ? column.Numbers.at("snowman") : 0.0, 0.0) << weapon;
    }
}

TEST(SnowmanContent, TheFireWorldsBanksHoldItsSounds)
{
    for (const char* level : {"fyrn_1", "fyrn_2"}) {
        const std::set<std::string> sounds = test::levelBankSounds(level);
        for (const char* name : {"SFX/BUBBLES1", "SFX/BUBBLES2", "SFX/FIRE", "SFX/CACKLE2", "SFX/SPLOCH"})
            EXPECT_EQ(sounds.count(name), 1u) << level << " lacks " << name;
    }
    EXPECT_EQ(test::projectData().count("sounds/MUSIC/m_ending.wav"), 1u) << "its ending music";
}
