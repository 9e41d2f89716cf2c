// The refrigerator's and the cow's sprites as the generator writes them: the
// animations their states play, the cow's mooing step and a launch that
// ends, and a cabinet whose body circle meets the ground just below it.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"
#include "SpriteSteps.h"

#include <gtest/gtest.h>

using namespace contentgen;

namespace {

using test::ticksOf;

const SpriteRect& bodyBox(const SpriteData& sprite, int anim, std::size_t step)
{
    return sprite.Frames[sprite.Anims[anim].AFrames[step].Frame].Rects[0];
}

void expectPlayable(const SpriteData& sprite, int animations)
{
    EXPECT_EQ(checkSprite(sprite), "");
    EXPECT_EQ(sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(sprite.Anims.size(), static_cast<std::size_t>(animations));
    for (int anim = 0; anim < animations; ++anim) {
        ASSERT_FALSE(sprite.Anims[anim].AFrames.empty()) << "animation " << anim;
        for (std::size_t step = 0; step < sprite.Anims[anim].AFrames.size(); ++step) {
            EXPECT_GT(sprite.Anims[anim].AFrames[step].Time, 0) << "animation " << anim;
            ASSERT_FALSE(sprite.Frames[sprite.Anims[anim].AFrames[step].Frame].Rects.empty())
                << "animation " << anim << " step " << step << " has no body box";
            const SpriteRect& box = bodyBox(sprite, anim, step);
            EXPECT_LT(box.Left, box.Right);
            EXPECT_LT(box.Top, box.Bottom);
        }
    }
}

} // namespace

TEST(FridgeSprites, TheCabinetHangsBelowItsPositionAndItsBodyCircleReachesJustBelowIt)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/fridge.bsprite");
    ASSERT_FALSE(s.File.empty());
    expectPlayable(s.Sprite, 1);
    // The refrigerator puts its circle (radius 20) at box bottom - 12 - box
    // top below its position: hanging from its top, the circle ends 8 below
    // the cabinet, where the ground bounces it.
    for (std::size_t step = 0; step < s.Sprite.Anims[0].AFrames.size(); ++step)
        EXPECT_EQ(bodyBox(s.Sprite, 0, step).Top, 0) << step;
}

TEST(FridgeSprites, TheCowMayMooAtItsNinthStepAndItsLaunchEnds)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_scrapvale/cow.bsprite");
    ASSERT_FALSE(s.File.empty());
    expectPlayable(s.Sprite, 2);
    EXPECT_GE(s.Sprite.Anims[0].AFrames.size(), 9u) << "the moo comes at step 8";
    // Played once: a blink at least, a second at most.
    EXPECT_GE(ticksOf(s.Sprite.Anims[1]), 4);
    EXPECT_LE(ticksOf(s.Sprite.Anims[1]), 22);
    // Standing on its position.
    for (std::size_t step = 0; step < s.Sprite.Anims[0].AFrames.size(); ++step)
        EXPECT_EQ(bodyBox(s.Sprite, 0, step).Bottom, 0) << step;
}
