// The office worker's content as the generator writes it: its sprite holds
// every animation its states play, with the steps they count on and a box on
// every frame shown, and the configuration script its twelve tuning numbers,
// its hit points and the damage of its attack.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace contentgen;

TEST(OfficeWorkerContent, TheSpriteHoldsEveryAnimationTheWorkerPlaysWithABoxOnEveryFrame)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv03/office_worker.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720");
    ASSERT_GE(s.Sprite.Anims.size(), 11u) << "walking, two shots, reeling, throwing, five notes, the bundle";
    // The reel's step 10 sounds the hop; the bundle leaves at the throw's step 2.
    EXPECT_GE(s.Sprite.Anims[3].AFrames.size(), 11u);
    EXPECT_GE(s.Sprite.Anims[4].AFrames.size(), 3u);
    for (int a = 0; a <= 10; ++a) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0) << "animation " << a << ": a step of no time never ends a throw";
            ASSERT_LT(static_cast<std::size_t>(step.Frame), s.Sprite.Frames.size());
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "animation " << a << " frame " << step.Frame;
            const SpriteRect& box = frame.Rects[0];
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < box.Bottom) << "animation " << a;
        }
    }
    // The man stands on his position; the notes and the bundle are about theirs.
    for (int a = 0; a <= 4; ++a) {
        const SpriteRect& box = s.Sprite.Frames[s.Sprite.Anims[a].AFrames[0].Frame].Rects[0];
        EXPECT_LE(box.Top, -90) << "animation " << a << " is a man's height";
    }
}

TEST(OfficeWorkerContent, TheScriptGivesTheWorkerItsTwelveNumbersHitPointsAndDamage)
{
    const test::ConfigTable t = test::configTable("officework_params()");
    EXPECT_EQ(t.KeyCount, 12) << "a key the worker does not read, or the table is missing";
    const std::map<std::string, double> expected = {
        {"OFFICEWORK_SPEED_X", 300.0},
        {"OFFICEWORK_MONEY_MOVE_SPEED_X", 1000.0},
        {"OFFICEWORK_GRAVITY_Y", 2000.0},
        {"OFFICEWORK_SHOOT_X", 300.0},
        {"OFFICEWORK_BACK_X", 300.0},
        {"OFFICEWORK_SHOOT_INTERVAL", 3000.0},
        {"OFFICEWORK_FLY_MONEY_INTERVAL", 300.0},
        {"OFFICEWORK_FLY_DISPERSE_DISTANCE", 300.0},
        {"OFFICEWORK_MONEY_DISPERSE_SPEED_X", 80.0},
        {"OFFICEWORK_MONEY_DISPERSE_SPEED_Y", 80.0},
        {"OFFICEWORK_MONEY_RESISTANCE_X", 800.0},
        {"OFFICEWORK_MONEY_RESISTANCE_Y", 500.0},
    };
    EXPECT_EQ(t.Numbers, expected);

    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("OFFICEWORK"), 1u);
    EXPECT_GT(hp.Numbers.at("OFFICEWORK"), 0) << "a worker of no HP is dead before it walks";
    const test::ConfigTable damage = test::configTable("weapon_damage_table().attackhero");
    ASSERT_EQ(damage.Numbers.count("officework"), 1u);
    EXPECT_GT(damage.Numbers.at("officework"), 0);
}
