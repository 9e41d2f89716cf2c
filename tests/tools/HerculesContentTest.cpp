// The muscle cat's content as the generator writes it: its sprite holds the
// four animations it plays, each step with the body it grabs and is hit by,
// its hold point in front of that body; the configuration script its nine
// tuning numbers and its punch's damage; both underwater banks its sounds.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

TEST(HerculesContent, EveryAnimationItPlaysHasItsBodyStandingOnItsPositionAndItsHoldPointInFront)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_underwater/muscle_cat.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 5u) << "the punch is 4";
    const test::ConfigTable t = test::configTable("hercules_params()");
    ASSERT_EQ(t.Numbers.count("HERCULES_PUNCH_OFFSET_X"), 1u);
    ASSERT_EQ(t.Numbers.count("HERCULES_PUNCH_OFFSET_Y"), 1u);
    const double holdX = t.Numbers.at("HERCULES_PUNCH_OFFSET_X");
    const double holdY = t.Numbers.at("HERCULES_PUNCH_OFFSET_Y");
    for (int a : {0, 1, 3, 4}) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            // A step of no time never ends: the grab and the punch move the
            // cat on only when they end.
            EXPECT_GT(step.Time, 0) << "animation " << a;
            ASSERT_LT(static_cast<std::size_t>(step.Frame), s.Sprite.Frames.size());
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "animation " << a << " has a step without a body";
            const SpriteRect& box = frame.Rects[0];
            EXPECT_LT(box.Left, 0) << "animation " << a;
            EXPECT_GT(box.Right, 0) << "animation " << a;
            EXPECT_LE(box.Top, -150) << "animation " << a << ": taller than the hero it lifts";
            EXPECT_GE(box.Bottom, 0) << "animation " << a << ": down to its feet";
            // The held hero is drawn where its paw reaches: in front of its
            // body, no farther than a hero's width, at its chest's height.
            EXPECT_GT(holdX, box.Right - 20) << "animation " << a;
            EXPECT_LT(holdX, box.Right + 40) << "animation " << a;
            EXPECT_LT(holdY, 0.0);
            EXPECT_GT(holdY, box.Top / 2.0) << "animation " << a;
        }
    }
    EXPECT_FALSE(s.Sheets.empty());
}

TEST(HerculesContent, TheScriptGivesTheCatItsNineNumbersAndItsPunchADamage)
{
    const test::ConfigTable t = test::configTable("hercules_params()");
    EXPECT_EQ(t.KeyCount, 9) << "a key the cat does not read, or the table is missing";
    for (const char* key : {"HERCULES_PATROL_SPEED", "HERCULES_PATROL_SPEED_EASY", "HERCULES_PATROL_SPEED_NORMAL",
                            "HERCULES_PATROL_SPEED_HARD", "HERCULES_PATROL_RANGE", "HERCULES_DEFENCE_TIME",
                            "HERCULES_G", "HERCULES_PUNCH_OFFSET_X", "HERCULES_PUNCH_OFFSET_Y"})
        ASSERT_EQ(t.Numbers.count(key), 1u) << key << " is missing or not a number";
    // It walks, faster the harder the game, and its beat, its block and its
    // fall are real.
    EXPECT_GT(t.Numbers.at("HERCULES_PATROL_SPEED_EASY"), 0.0);
    EXPECT_LE(t.Numbers.at("HERCULES_PATROL_SPEED_EASY"), t.Numbers.at("HERCULES_PATROL_SPEED_NORMAL"));
    EXPECT_LE(t.Numbers.at("HERCULES_PATROL_SPEED_NORMAL"), t.Numbers.at("HERCULES_PATROL_SPEED_HARD"));
    EXPECT_GT(t.Numbers.at("HERCULES_PATROL_SPEED"), 0.0);
    EXPECT_GT(t.Numbers.at("HERCULES_PATROL_RANGE"), 0.0);
    EXPECT_GT(t.Numbers.at("HERCULES_DEFENCE_TIME"), 0.0);
    EXPECT_GT(t.Numbers.at("HERCULES_G"), 0.0);
    EXPECT_GT(test::attackHeroDamage("hercules"), 0.0);
}

TEST(HerculesContent, BothUnderwaterBanksHoldItsBlockItsWindUpAndItsPunch)
{
    EXPECT_EQ(test::soundsMissingFrom({"underWater_1", "underWater_2"}, {"SFX/PYOONG", "SFX/BIGMON2", "SFX/BONK8"}),
              std::vector<std::string>());
}
