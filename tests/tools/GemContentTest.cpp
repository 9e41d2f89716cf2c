// The floating gem's content as the generator writes it: its sprite holds
// the three looping animations its states play with the body box it is
// built from, and the configuration script its ten tuning numbers.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <set>

using namespace contentgen;

TEST(GemContent, TheSpriteLoopsItsThreeAnimationsWithABodyBoxOnEveryFrameShown)
{
    const test::LoadedSprite gem = test::loadProjectSprite("2d/lv03/gem.bsprite");
    ASSERT_FALSE(gem.File.empty());
    EXPECT_EQ(checkSprite(gem.Sprite), "");
    EXPECT_EQ(gem.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(gem.Sprite.Anims.size(), 3u) << "resting, lifting, carrying";
    std::set<int> shown;
    for (const SpriteAnim& anim : gem.Sprite.Anims) {
        EXPECT_FALSE(anim.AFrames.empty());
        for (const SpriteAFrame& step : anim.AFrames) {
            EXPECT_GT(step.Time, 0) << "a step of no time stops the loop";
            shown.insert(step.Frame);
        }
    }
    // The gem's shapes are cut from rectangle 0 about its position: a
    // quarter off the left, a third off the top, thirds of the bottom.
    for (int f : shown) {
        ASSERT_LT(static_cast<std::size_t>(f), gem.Sprite.Frames.size());
        ASSERT_FALSE(gem.Sprite.Frames[f].Rects.empty()) << "frame " << f;
        const SpriteRect& box = gem.Sprite.Frames[f].Rects[0];
        EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom > 0) << "frame " << f;
        EXPECT_GE(box.Right - box.Left, 48) << "frame " << f;
    }
}

TEST(GemContent, TheScriptGivesTheGemItsTenNumbersAtTheirDefaults)
{
    const test::ConfigTable table = test::configTable("gem_transfer_params()");
    EXPECT_EQ(table.KeyCount, 10) << "a key the gem does not read";
    const std::map<std::string, double> expected = {
        {"GEM_TRANSFER_UP_SPEED", -100.0}, {"GEM_TRANSFER_DOWN_SPEED", 150.0},  {"GEM_ROLL_UP_SPEED", -100.0},
        {"GEM_ROLL_DOWN_SPEED", 20.0},     {"GEM_ROLL_TRIGGER_TIME", 800.0},     {"GEM_ROLL_MOVE_INIT_V_RATE", 0.3},
        {"GEM_TRANSFER_INIT_V_RATE", 0.7}, {"GEM_ROLL_SPEED", 480.0},            {"GEM_TRANSFER_TRIGGER_TIME", 500.0},
        {"GEM_ROLL_DELAY_TIME", 200.0},
    };
    EXPECT_EQ(table.Numbers, expected);
}
