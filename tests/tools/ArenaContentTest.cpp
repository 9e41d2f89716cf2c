// The cat arena's content as the generator writes it: the pillar's sprite
// shows its damage in five looping animations over one box, from which its
// shape is cut; its max HP gives every animation a step; the platform's
// ledge is the cat sprite's animation 16.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <set>

using namespace contentgen;

namespace {

const int PILLAR_ANIMS = 5;
const int LEDGE_ANIM = 16;

// The frames the animations show, each a test failure when missing or
// shown for no time.
std::set<int> shownFrames(const SpriteData& sprite, std::size_t firstAnim, std::size_t lastAnim)
{
    std::set<int> shown;
    for (std::size_t a = firstAnim; a <= lastAnim && a < sprite.Anims.size(); ++a) {
        EXPECT_FALSE(sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0) << "animation " << a << ": a step of no time stops the loop";
            EXPECT_LT(static_cast<std::size_t>(step.Frame), sprite.Frames.size()) << "animation " << a;
            shown.insert(step.Frame);
        }
    }
    return shown;
}

} // namespace

TEST(ArenaContent, ThePillarShowsFiveDamageStepsOverOneBoxStandingOnItsPosition)
{
    const test::LoadedSprite pillar = test::loadProjectSprite("2d/lv03/pillar.bsprite");
    ASSERT_FALSE(pillar.File.empty());
    EXPECT_EQ(checkSprite(pillar.Sprite), "");
    EXPECT_EQ(pillar.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(pillar.Sprite.Anims.size(), static_cast<std::size_t>(PILLAR_ANIMS)) << "intact to burnt out";
    const std::set<int> shown = shownFrames(pillar.Sprite, 0, PILLAR_ANIMS - 1);
    ASSERT_FALSE(shown.empty());
    const SpriteFrame& first = pillar.Sprite.Frames[*shown.begin()];
    ASSERT_FALSE(first.Rects.empty());
    const SpriteRect box = first.Rects[0];
    for (int f : shown) {
        ASSERT_FALSE(pillar.Sprite.Frames[f].Rects.empty()) << "frame " << f;
        const SpriteRect& r = pillar.Sprite.Frames[f].Rects[0];
        EXPECT_TRUE(r.Left == box.Left && r.Top == box.Top && r.Right == box.Right && r.Bottom == box.Bottom)
            << "frame " << f << ": the ledge stands on the same top whatever the damage";
    }
    EXPECT_EQ(box.Bottom, 0) << "it stands on its position";
    EXPECT_TRUE(box.Left < 0 && box.Right > 0) << "about its position";
    // The shape, widened to the left, must keep a width: 2L - R + 17 < R.
    EXPECT_LT(2 * box.Left - box.Right + 17, box.Right);
}

TEST(ArenaContent, ThePillarsMaxHPGivesEveryDamageAnimationAStep)
{
    const test::ConfigTable maxHP = test::configTable("actor_maxhp()");
    ASSERT_EQ(maxHP.Numbers.count("PILLAR"), 1u);
    EXPECT_EQ(maxHP.Numbers.at("PILLAR"), 100.0) << "a step of 25 over the four steps of damage";
}

TEST(ArenaContent, ThePlatformsLedgeIsAnimationSixteenOfTheCatWithABox)
{
    const test::LoadedSprite cat = test::loadProjectSprite("2d/lv03/skarnix.bsprite");
    ASSERT_FALSE(cat.File.empty());
    ASSERT_GT(cat.Sprite.Anims.size(), static_cast<std::size_t>(LEDGE_ANIM));
    for (int f : shownFrames(cat.Sprite, LEDGE_ANIM, LEDGE_ANIM)) {
        ASSERT_FALSE(cat.Sprite.Frames[f].Rects.empty()) << "frame " << f;
        const SpriteRect& box = cat.Sprite.Frames[f].Rects[0];
        EXPECT_GT(box.Right - box.Left, 0) << "frame " << f;
        EXPECT_GT(box.Bottom - box.Top, 0) << "frame " << f;
    }
}
