// The shadow's content as the generator writes it: its sprite holds the
// bite with the steps its sounds hang on and the lurk, with a body box on
// every frame; the configuration script its hit points; and the fire
// world's sound banks the sounds it plays.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace contentgen;

TEST(ShadowContent, TheSpriteBitesThroughItsSoundStepsAndLurksWithABodyBoxOnEveryFrame)
{
    const test::LoadedSprite shadow = test::loadProjectSprite("2d/lv03/shadow.bsprite");
    ASSERT_FALSE(shadow.File.empty());
    EXPECT_EQ(checkSprite(shadow.Sprite), "");
    EXPECT_EQ(shadow.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(shadow.Sprite.Anims.size(), 2u) << "bite, lurk";
    EXPECT_GE(shadow.Sprite.Anims[0].AFrames.size(), 7u) << "the bite crunches on its step 6";
    EXPECT_GE(shadow.Sprite.Anims[1].AFrames.size(), 1u);
    for (const SpriteAnim& anim : shadow.Sprite.Anims) {
        for (const SpriteAFrame& step : anim.AFrames) {
            EXPECT_GT(step.Time, 0) << "a step of no time skips its sound";
            ASSERT_LT(static_cast<std::size_t>(step.Frame), shadow.Sprite.Frames.size());
            const SpriteFrame& frame = shadow.Sprite.Frames[step.Frame];
            ASSERT_FALSE(frame.Rects.empty()) << "frame " << step.Frame;
            const SpriteRect& box = frame.Rects[0];
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom > 0) << "frame " << step.Frame;
        }
    }
}

TEST(ShadowContent, ItHasHitPointsAndItsSoundsAreInEveryFireWorldBank)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("SHADOW"), 1u);
    EXPECT_GT(hp.Numbers.at("SHADOW"), 0.0);
    const test::ConfigTable whip = test::configTable("weapon_damage_table().whip");
    EXPECT_GT(whip.Numbers.count("shadow") ? whip.Numbers.at("shadow") : 0.0, 0.0) << "the whip must hurt it";
    const test::ConfigTable attack = test::configTable("weapon_damage_table().attackhero");
    EXPECT_EQ(attack.Numbers.count("shadow"), 1u) << "its bite is priced by this key";
    for (const char* level : {"fyrn_1", "fyrn_2", "bungee_01"}) {
        const std::set<std::string> sounds = test::levelBankSounds(level);
        for (const char* name : {"SFX/BIGMON2", "SFX/BONEBITE", "SFX/BLACKMONSTER"})
            EXPECT_EQ(sounds.count(name), 1u) << level << " lacks " << name;
    }
}
