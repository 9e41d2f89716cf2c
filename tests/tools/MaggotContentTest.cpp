// The thorn levels' maggot as the generator writes it: its idle and hurt
// animations on the tentacle sheet beside the tentacle's own, a body lying
// on the ground on every step; its two tuning keys, its hit points and its
// sounds in the thorn levels' bank. The drifting platforms' pads on the same
// sheet and their table.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ActorMeasures.h"
#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::TICK_MS;
const std::size_t ANIM_SWAY = 0;
const std::size_t ANIM_IDLE = 3;
const std::size_t ANIM_HURT = 4;

// The ticks of the animation, every step checked for a body lying on the
// ground about the position.
int bodyOnGroundTicks(const SpriteData& sprite, std::size_t anim)
{
    int ticks = 0;
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        EXPECT_GT(step.Time, 0) << "animation " << anim;
        ticks += step.Time;
        const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
        EXPECT_TRUE(framed) << "animation " << anim << " has a step without a body";
        if (!framed)
            continue;
        const SpriteRect& body = sprite.Frames[step.Frame].Rects[0];
        EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0) << "animation " << anim;
        EXPECT_EQ(body.Bottom, 0) << "it lies on the ground, animation " << anim;
        EXPECT_GE(body.Right - body.Left, 120) << "a fat grub, animation " << anim;
    }
    return ticks;
}

} // namespace

TEST(MaggotContent, TheTentacleSheetKeepsItsSwayAndGivesTheMaggotItsIdleAndHurt)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_thron/tentacle.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), ANIM_HURT + 1);
    EXPECT_GE(s.Sprite.Anims[ANIM_SWAY].AFrames.size(), 2u) << "the tentacle still sways";

    const int idle = bodyOnGroundTicks(s.Sprite, ANIM_IDLE);
    EXPECT_GE(s.Sprite.Anims[ANIM_IDLE].AFrames.size(), 2u) << "it breathes";
    EXPECT_GE(idle, 4);
    const int hurt = bodyOnGroundTicks(s.Sprite, ANIM_HURT);
    EXPECT_GE(hurt, 4) << "a rear that is seen";

    // The rear ends before the maggot takes hits again.
    const test::ConfigTable maggot = test::configTable("maggot_params()");
    ASSERT_EQ(maggot.Numbers.count("MAGGOT_HURT_TIME"), 1u);
    EXPECT_LE(hurt * TICK_MS, maggot.Numbers.at("MAGGOT_HURT_TIME"));
}

TEST(MaggotContent, TheTentacleSheetGivesTheDriftingPlatformsAPlainAndAThornyPad)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_thron/tentacle.bsprite");
    ASSERT_GE(s.Sprite.Anims.size(), 3u);
    // Both kinds have the same box about the pad's top middle, so that a
    // platform changing kind keeps its place and body.
    std::vector<SpriteRect> boxes;
    for (std::size_t anim : {std::size_t(1), std::size_t(2)})
        for (const SpriteAFrame& step : s.Sprite.Anims[anim].AFrames) {
            EXPECT_GT(step.Time, 0) << "animation " << anim;
            ASSERT_LT(step.Frame, s.Sprite.Frames.size());
            ASSERT_FALSE(s.Sprite.Frames[step.Frame].Rects.empty()) << "animation " << anim;
            const SpriteRect& box = s.Sprite.Frames[step.Frame].Rects[0];
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom == 0) << "animation " << anim;
            boxes.push_back(box);
        }
    ASSERT_FALSE(boxes.empty());
    for (const SpriteRect& box : boxes)
        EXPECT_TRUE(box.Left == boxes[0].Left && box.Top == boxes[0].Top && box.Right == boxes[0].Right);
}

TEST(MaggotContent, ThePlatformsTableHoldsItsSixteenKeysInRisingBands)
{
    const test::ConfigTable t = test::configTable("maggot_platform_params()");
    EXPECT_EQ(t.KeyCount, 16);
    for (const char* band : {"LOW", "MID", "HIGH"})
        for (const char* key : {"_INTERVAL", "_SPEED", "_NORMAL", "_THORN"}) {
            const std::string name = std::string("MAGGOT_PLATFORM_") + band + key;
            ASSERT_EQ(t.Numbers.count(name), 1u) << name;
            EXPECT_GT(t.Numbers.at(name), 0.0) << name;
        }
    for (const char* key : {"DISTANCE_X", "MAX_DISTANCE_Y", "ACCELERATE_Y", "DEAD_ACCELERATE_Y"}) {
        const std::string name = std::string("MAGGOT_PLATFORM_") + key;
        ASSERT_EQ(t.Numbers.count(name), 1u) << name;
        EXPECT_GT(t.Numbers.at(name), 0.0) << name;
    }
    ASSERT_FALSE(::testing::Test::HasFailure());
    // The conveyor speeds up and its clock's bands follow each other.
    EXPECT_LT(t.Numbers.at("MAGGOT_PLATFORM_LOW_INTERVAL"), t.Numbers.at("MAGGOT_PLATFORM_MID_INTERVAL"));
    EXPECT_LT(t.Numbers.at("MAGGOT_PLATFORM_MID_INTERVAL"), t.Numbers.at("MAGGOT_PLATFORM_HIGH_INTERVAL"));
    EXPECT_LT(t.Numbers.at("MAGGOT_PLATFORM_LOW_SPEED"), t.Numbers.at("MAGGOT_PLATFORM_MID_SPEED"));
    EXPECT_LT(t.Numbers.at("MAGGOT_PLATFORM_MID_SPEED"), t.Numbers.at("MAGGOT_PLATFORM_HIGH_SPEED"));
}

TEST(MaggotContent, ItsTableHoldsItsTwoKeysAndItHasHitPoints)
{
    const test::ConfigTable maggot = test::configTable("maggot_params()");
    EXPECT_EQ(maggot.KeyCount, 2);
    for (const char* key : {"MAGGOT_HURT_TIME", "MAGGOT_ATTACK_RANGE"}) {
        ASSERT_EQ(maggot.Numbers.count(key), 1u) << key;
        EXPECT_GT(maggot.Numbers.at(key), 0.0) << key;
    }
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("MAGGOT"), 1u);
    EXPECT_GT(hp.Numbers.at("MAGGOT"), 0.0);
}

TEST(MaggotContent, TheThornLevelsBankHoldsItsSounds)
{
    EXPECT_EQ(test::soundsMissingFrom({"thorn_02"}, {"SFX/BLACKMONSTER", "SFX/BUBBLES3"}), std::vector<std::string>());
}
