// The electric honeycomb's and the bug colony's content as the generator
// writes it: the hive's sheet, their tuning and the hive's hit sound in the
// electric bank.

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

// The hive shows animation 0 for good; each of its frames has a body about
// the hive's position, which decides where it comes into play.
TEST(ElectHoneycombContent, TheHiveHumsWithABodyAboutItsPosition)
{
    const test::LoadedSprite hive = test::loadProjectSprite("2d/lv_elect/elect_honeycomb.bsprite");
    ASSERT_FALSE(hive.File.empty());
    EXPECT_EQ(checkSprite(hive.Sprite), "");
    ASSERT_GE(hive.Sprite.Anims.size(), 1u);
    ASSERT_FALSE(hive.Sprite.Anims[0].AFrames.empty());
    for (const SpriteAFrame& step : hive.Sprite.Anims[0].AFrames) {
        ASSERT_LT(step.Frame, hive.Sprite.Frames.size());
        ASSERT_FALSE(hive.Sprite.Frames[step.Frame].Rects.empty()) << step.Frame;
        const SpriteRect& box = hive.Sprite.Frames[step.Frame].Rects[0];
        EXPECT_LT(box.Left, 0);
        EXPECT_GT(box.Right, 0);
        EXPECT_LT(box.Top, 0);
        EXPECT_GT(box.Bottom, 0);
    }
}

TEST(ElectHoneycombContent, TheTuningHoldsTheColonysKeysTheHivesHitPointsAndItsSound)
{
    const test::ConfigTable colony = test::configTable("bugColony_params()");
    EXPECT_EQ(colony.KeyCount, 3);
    for (const char* key : {"BUG_AMOUNT", "BUG_LENGTH", "BUG_IDLETIME"}) {
        ASSERT_EQ(colony.Numbers.count(key), 1u) << key;
        EXPECT_GT(colony.Numbers.at(key), 0.0) << key;
    }
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("ELECT_HONEYCOMB"), 1u);
    EXPECT_GT(hp.Numbers.at("ELECT_HONEYCOMB"), 0.0);
    EXPECT_EQ(test::soundsMissingFrom({"elect_01"}, {"SFX/FART4"}), std::vector<std::string>());
}

} // namespace
