// The bomb cat's content as the generator writes it: its sprite holds the
// cat's throw, the sinker and the bomb with a body box on every frame they
// show, and the configuration script its eight tuning numbers.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

using namespace contentgen;

TEST(BombCatContent, TheSpriteThrowsAtStepEightAndHasTheSinkerAndTheBombWithBoxes)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv03/bomb_cat.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 3u) << "the cat, a sinker and the bomb";
    // The bomb leaves at step 8, which must not be the last: an ended
    // animation holds its last step, and the throw would never end.
    EXPECT_GT(s.Sprite.Anims[0].AFrames.size(), 9u);
    for (int a = 0; a < 3; ++a) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0) << "animation " << a;
            ASSERT_LT(static_cast<std::size_t>(step.Frame), s.Sprite.Frames.size());
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            const SpriteRect& box = frame.Rects[0];
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom >= 0) << "frame " << step.Frame;
        }
    }
    // The throw shows another picture than the wind-up before it.
    EXPECT_NE(s.Sprite.Anims[0].AFrames[8].Frame, s.Sprite.Anims[0].AFrames[7].Frame);
}

TEST(BombCatContent, TheScriptGivesTheCatItsEightNumbersAtTheirDefaults)
{
    const test::ConfigTable t = test::configTable("bomb_cat_params()");
    EXPECT_EQ(t.KeyCount, 8) << "a key the cat does not read, or the table is missing";
    const std::map<std::string, double> expected = {
        {"FALL_SINKER_NUMBER", 10.0},   {"SINKER_INTERVAL_TIME", 200.0},  {"SINKER_OFFSET", 100.0},
        {"CAT_THROW_INTERVAL_TIME", 15000.0}, {"BOMB_INIT_OFFSET_X", 80.0}, {"BOMB_INIT_OFFSET_Y", -50.0},
        {"BOMB_INIT_VELOCITY_X", 100.0}, {"BOMB_INIT_VELOCITY_Y", -1000.0},
    };
    EXPECT_EQ(t.Numbers, expected);
    // The sinkers hurt heroes with attack kind 1.
    const test::ConfigTable damage = test::configTable("weapon_damage_table().attackhero");
    ASSERT_EQ(damage.Numbers.count("crowattack"), 1u);
    EXPECT_GT(damage.Numbers.at("crowattack"), 0.0);
}
