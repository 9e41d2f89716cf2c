// The fire world's fires as the generator writes them: the sprite holds every
// animation the fires play, each with the box it burns by, and the
// configuration script the four numbers of "fire_params" at the values the
// game is built with.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

using namespace contentgen;

TEST(FireContent, TheSpriteHoldsEveryFlameTheFiresPlayWithABoxOnEveryFrame)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv03/effect_fire.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_GE(s.Sprite.Anims.size(), 8u) << "the fires play animations 0, 1 and 3 to 7";
    for (int a : {0, 1, 3, 4, 5, 6, 7}) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            // A step of no time would hold a flame for ever: a lit child fire
            // would never be free again.
            EXPECT_GT(step.Time, 0) << "animation " << a;
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            // A box of 4 px² or less burns nobody.
            const SpriteRect& box = frame.Rects[0];
            EXPECT_GT((box.Right - box.Left) * (box.Bottom - box.Top), 4) << "animation " << a;
            EXPECT_LT(box.Left, 0);
            EXPECT_GT(box.Right, 0);
            // The line physics locks a fire only to a line its box crosses:
            // a flame on the ground reaches below its position.
            if (a != 7) {
                EXPECT_GT(box.Bottom, 0) << "animation " << a;
            }
        }
    }
}

TEST(FireContent, TheScriptGivesTheFiresTheirFourNumbersAtTheirDefaults)
{
    const test::ConfigTable t = test::configTable("fire_params()");
    EXPECT_EQ(t.KeyCount, 4) << "a key the fires do not read, or the table is missing";
    const struct
    {
        const char* key;
        double value;
    } keys[] = {{"ROLL_FIRE_ACTIVATE_RANGE", 50.0},
                {"LINE_FIRE_INTERVAL_TIME", 450.0},
                {"SPOUT_FIRE_INTERVAL_TIME", 1000.0},
                {"RANDOM_FIRE_INTERVAL_TIME_RANGE", 10000.0}};
    for (const auto& k : keys) {
        ASSERT_EQ(t.Numbers.count(k.key), 1u) << k.key << " is missing or not a number";
        EXPECT_EQ(t.Numbers.at(k.key), k.value) << k.key;
    }
    // The fires burn heroes with attack kind "fire".
    const test::ConfigTable damage = test::configTable("weapon_damage_table().attackhero");
    ASSERT_EQ(damage.Numbers.count("fire"), 1u);
    EXPECT_GT(damage.Numbers.at("fire"), 0);
}
