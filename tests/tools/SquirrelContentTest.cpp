// The squirrel's content as the generator writes it: its sprite holds every
// animation the squirrel plays, each of a time that ends, with the body a
// hero walks into standing on the squirrel's ground; the configuration
// script its one tuning key and its slam's damage; the underwater levels'
// banks its sounds.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace contentgen;

TEST(SquirrelContent, EveryAnimationItPlaysEndsAndStandsItsBodyOnTheGround)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_underwater/red_monster.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 6u) << "the last slam is animation 5";
    int slamTicks = 0;
    for (int a : {0, 1, 2, 3, 5}) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        int ticks = 0;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            // Each is played once and the squirrel moves on when it ends.
            EXPECT_GT(step.Time, 0) << "animation " << a;
            ticks += step.Time;
            ASSERT_LT(static_cast<std::size_t>(step.Frame), s.Sprite.Frames.size());
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "animation " << a << " has a step without a body";
            const SpriteRect& body = frame.Rects[0];
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0) << "animation " << a;
            // Its body circle rests 8 px below its position.
            EXPECT_EQ(body.Bottom, 8) << "animation " << a;
            EXPECT_GE(body.Right - body.Left, 40) << "animation " << a;
        }
        // Seen, and not a long wait: 21.3 ticks a second.
        EXPECT_GE(ticks, 8) << "animation " << a;
        EXPECT_LE(ticks, 32) << "animation " << a;
        slamTicks += a == 3 ? 4 * ticks : a == 5 ? ticks : 0;
    }
    EXPECT_LE(slamTicks, 4 * 22) << "a hold is over within four seconds";
}

TEST(SquirrelContent, ItsTableHoldsItsOneKeyAndItsSlamHurts)
{
    const test::ConfigTable squirrel = test::configTable("squirrel()");
    EXPECT_EQ(squirrel.KeyCount, 1);
    EXPECT_EQ(squirrel.Numbers.count("SQUIRREL_THROW_WORM_V"), 1u);
    const test::ConfigTable attacks = test::configTable("weapon_damage_table().attackhero");
    ASSERT_EQ(attacks.Numbers.count("squirrel"), 1u);
    EXPECT_GT(attacks.Numbers.at("squirrel"), 0.0);
}

TEST(SquirrelContent, ItsSoundsAreInBothUnderwaterLevelsBanks)
{
    for (const char* level : {"underWater_1", "underWater_2"}) {
        const std::set<std::string> bank = test::levelBankSounds(level);
        for (const char* sound : {"SFX/BONK8", "SFX/CRASH1", "SFX/CACKLE2"})
            EXPECT_EQ(bank.count(sound), 1u) << level << " lacks " << sound;
    }
}
