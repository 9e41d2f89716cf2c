// The cat boss's content as the generator writes it: its sprite holds the
// twenty animations its states and its platform play, every cat frame with
// the box it bites and is hit by; the configuration script its nine tuning
// numbers; the fire world's sound bank the two sounds it plays.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>


#include <set>
#include <string>

using namespace contentgen;

TEST(SkarnixContent, TheSpriteHoldsEveryAnimationTheCatAndItsLedgePlayWithABoxOnEveryFrame)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv03/skarnix.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 20u) << "nine lives, 9 to 15, the ledge 16, 17 to 19";
    for (int a = 0; a < 20; ++a) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            // A step of no time never ends: the once-played poses move the
            // cat on only when they end.
            EXPECT_GT(step.Time, 0) << "animation " << a;
            ASSERT_LT(static_cast<std::size_t>(step.Frame), s.Sprite.Frames.size());
            const SpriteFrame& frame = s.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            const SpriteRect& box = frame.Rects[0];
            EXPECT_LT(box.Left, 0) << "animation " << a;
            EXPECT_GT(box.Right, 0) << "animation " << a;
            EXPECT_LT(box.Top, box.Bottom) << "animation " << a;
        }
    }
    // The ledge's box top is its position; the platform's body is cut from
    // the box and is a convex shape, which the physics accepts, only when
    // the box is tall enough (its fifth corner sits a fifth of the height
    // down, below the slab's top 15 px down).
    const SpriteRect& ledge = s.Sprite.Frames[s.Sprite.Anims[16].AFrames[0].Frame].Rects[0];
    EXPECT_EQ(ledge.Top, 0);
    EXPECT_GE(ledge.Right - ledge.Left, 120) << "wide enough for the sitting cat";
    EXPECT_GE(ledge.Bottom - ledge.Top, 80) << "else the platform gets no body and the cat none to stand on";
    // Each lost life shows its own picture.
    std::set<int> lives;
    for (int a = 0; a < 9; ++a)
        lives.insert(s.Sprite.Anims[a].AFrames[0].Frame);
    EXPECT_EQ(lives.size(), 9u);
}

TEST(SkarnixContent, TheScriptGivesTheCatItsNineNumbersAndItsBiteADamage)
{
    const test::ConfigTable t = test::configTable("skarnix_params()");
    EXPECT_EQ(t.KeyCount, 9) << "a key the cat does not read, or the table is missing";
    for (const char* key : {"SMALL_ROCK_FLY_V_X", "SMALL_ROCK_FLY_V_Y", "BIG_ROCK_FLY_V_X", "BIG_ROCK_FLY_V_Y",
                            "ROCK_RESTITUTION", "ROLL_FIRE_SPEED", "FINAL_FIRE_LEFT_OFFSET",
                            "FINAL_FIRE_RIGHT_OFFSET", "FINAL_FIRE_POS_Y"})
        EXPECT_EQ(t.Numbers.count(key), 1u) << key << " is missing or not a number";
    // The balls roll back to the pillar and, after a lost life, towards
    // each other from just inside the view's edges.
    EXPECT_GT(t.Numbers.at("ROLL_FIRE_SPEED"), 0.0);
    EXPECT_GT(t.Numbers.at("FINAL_FIRE_LEFT_OFFSET"), 0.0);
    EXPECT_LT(t.Numbers.at("FINAL_FIRE_RIGHT_OFFSET"), 0.0);
    const test::ConfigTable damage = test::configTable("weapon_damage_table().attackhero");
    ASSERT_EQ(damage.Numbers.count("skarnix"), 1u);
    EXPECT_GT(damage.Numbers.at("skarnix"), 0);
}

TEST(SkarnixContent, TheFireWorldsBankHoldsTheShotAndTheCatsCry)
{
    const std::set<std::string> bank = test::levelBankSounds("skarnixBoss");
    EXPECT_EQ(bank.count("SFX/PLASMAGUN"), 1u);
    EXPECT_EQ(bank.count("SFX/CAT"), 1u);
}
