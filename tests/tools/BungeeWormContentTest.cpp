// The bungee hero's content as the generator writes it: its sprite holds every
// animation the hero plays, each pose with the body that meets the walls and
// the opponent, the cut-off half and the water, and the HUD's gauge of the
// rope's damage; the bungee levels' bank its sounds.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace contentgen;

namespace {

const char* const HERO_SPRITE = "2d/lv_bungee/qel_fly.bsprite";

// The frame a step shows; past the frames is a failure of the sprite.
const SpriteFrame* stepFrame(const SpriteData& sprite, const SpriteAFrame& step)
{
    const bool inside = static_cast<std::size_t>(step.Frame) < sprite.Frames.size();
    EXPECT_TRUE(inside) << "step of frame " << step.Frame << " past the frames";
    return inside ? &sprite.Frames[step.Frame] : nullptr;
}

// Every step of the animation lasts and shows the body that meets the walls
// and the opponent: about the position, wide enough that the opponent cannot
// slip past it within a frame, far narrower than the arena.
void expectBodyInEveryStep(const SpriteData& sprite, int anim)
{
    SCOPED_TRACE("animation " + std::to_string(anim));
    ASSERT_FALSE(sprite.Anims[anim].AFrames.empty());
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        // The poses played once hand back to the flight only when they end.
        EXPECT_GT(step.Time, 0);
        const SpriteFrame* frame = stepFrame(sprite, step);
        ASSERT_TRUE(frame && !frame->Rects.empty()) << "a step without a body";
        const SpriteRect& body = frame->Rects[0];
        EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Bottom > 0);
        EXPECT_GE(body.Right - body.Left, 40);
        EXPECT_LE(body.Right - body.Left, 200);
    }
}

} // namespace

TEST(BungeeWormContent, EveryPoseItPlaysHasItsBodyAboutItsPosition)
{
    const test::LoadedSprite s = test::loadProjectSprite(HERO_SPRITE);
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 25u) << "the HUD's flash is 24";
    for (int a : {0, 1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12, 23})
        expectBodyInEveryStep(s.Sprite, a);
    EXPECT_FALSE(s.Sheets.empty());
}

TEST(BungeeWormContent, TheHudsRopeGaugeHasTenStepsAndAFlashThatFitItsCorner)
{
    const test::LoadedSprite s = test::loadProjectSprite(HERO_SPRITE);
    ASSERT_GE(s.Sprite.Anims.size(), 25u);
    std::set<int> frames;
    for (int a = 13; a <= 24; ++a) {
        if (a == 23)
            continue;
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "gauge " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            const SpriteFrame* frame = stepFrame(s.Sprite, step);
            ASSERT_NE(frame, nullptr);
            EXPECT_GT(step.Time, 0) << "gauge " << a;
            // Placed by its top-left within 200 x 60 of the HUD's corner.
            EXPECT_GE(frame->MinX, 0) << "gauge " << a;
            EXPECT_GE(frame->MinY, 0) << "gauge " << a;
            EXPECT_LE(frame->MaxX, 200) << "gauge " << a;
            EXPECT_LE(frame->MaxY, 60) << "gauge " << a;
        }
        if (a <= 22)
            frames.insert(s.Sprite.Anims[a].AFrames[0].Frame);
    }
    EXPECT_EQ(frames.size(), 10u) << "each damage of the rope shows its own picture";
    EXPECT_GE(s.Sprite.Anims[24].AFrames.size(), 2u) << "the flash blinks";
}

TEST(BungeeWormContent, ItsSoundsAreInTheBungeeBanks)
{
    for (const char* level : {"bungee_01", "bungee_02", "bungee_03"}) {
        const std::set<std::string> bank = test::levelBankSounds(level);
        for (const char* sound :
             {"SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5", "SFX/GRUNT2", "SFX/DRIP5", "SFX/SCREAM4X"})
            EXPECT_EQ(bank.count(sound), 1u) << level << " lacks " << sound;
    }
}
