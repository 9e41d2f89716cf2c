// The water monster's content as the generator writes it: its sprite swims
// low in the water and rises for its bite, whose steps 3 to 5 reach up to a
// hero resting at the bottom of its rope; and the bungee levels' sound banks
// hold its crunch.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace contentgen;

namespace {

// The monster stands on the water line at about y 9100; a hero resting at
// the bottom of its rope hangs at y 8800, 300 px above it.
const int HERO_REST_ABOVE_WATER = 300;

SpriteRect boxOfStep(const SpriteData& sprite, const SpriteAFrame& step)
{
    EXPECT_LT(static_cast<std::size_t>(step.Frame), sprite.Frames.size());
    if (static_cast<std::size_t>(step.Frame) >= sprite.Frames.size() || sprite.Frames[step.Frame].Rects.empty()) {
        ADD_FAILURE() << "frame " << step.Frame << " has no box";
        return SpriteRect{0, 0, 0, 0};
    }
    return sprite.Frames[step.Frame].Rects[0];
}

} // namespace

TEST(WaterMonsterContent, ItSwimsLowAndItsBiteRisesToAHeroAtTheBottomOnSteps3To5)
{
    const test::LoadedSprite mouth = test::loadProjectSprite("2d/lv_bungee/water_monster.bsprite");
    ASSERT_FALSE(mouth.File.empty());
    EXPECT_EQ(checkSprite(mouth.Sprite), "");
    EXPECT_EQ(mouth.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(mouth.Sprite.Anims.size(), 4u) << "swimming is 1, the bite 3";
    const SpriteAnim& swim = mouth.Sprite.Anims[1];
    const SpriteAnim& bite = mouth.Sprite.Anims[3];
    ASSERT_GE(bite.AFrames.size(), 6u) << "the bite acts on its steps 3 to 5";
    ASSERT_GE(swim.AFrames.size(), 1u);
    for (const SpriteAnim* anim : {&swim, &bite}) {
        for (const SpriteAFrame& step : anim->AFrames) {
            EXPECT_GT(step.Time, 0);
            const SpriteRect box = boxOfStep(mouth.Sprite, step);
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom > 0) << "about the water line";
        }
    }
    for (const SpriteAFrame& step : swim.AFrames)
        EXPECT_GT(boxOfStep(mouth.Sprite, step).Top, -HERO_REST_ABOVE_WATER) << "swimming catches no one";
    for (std::size_t i = 3; i <= 5; ++i)
        EXPECT_LT(boxOfStep(mouth.Sprite, bite.AFrames[i]).Top, -HERO_REST_ABOVE_WATER - 20) << "step " << i;
    EXPECT_FALSE(mouth.Sheets.empty());
}

TEST(WaterMonsterContent, ItsCrunchIsInEveryBungeeBank)
{
    for (const char* level : {"bungee_01", "bungee_02", "bungee_03"})
        EXPECT_EQ(test::levelBankSounds(level).count("SFX/BONEBITE"), 1u) << level;
}
