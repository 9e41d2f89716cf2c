// The laser camera's, the electric fan's and the fan button's content as the
// generator writes it: every animation each plays, the beam's length unit,
// the fan's wind base, and the electric level's bank with the camera's buzz.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

// The animations that must be there, each with at least one step.
void expectAnimations(const SpriteData& sprite, int count, const std::string& what)
{
    ASSERT_GE(sprite.Anims.size(), static_cast<std::size_t>(count)) << what;
    for (int a = 0; a < count; ++a)
        EXPECT_FALSE(sprite.Anims[static_cast<std::size_t>(a)].AFrames.empty()) << what << ": animation " << a;
}

// The first rectangle of every frame an animation shows.
std::vector<SpriteRect> bodies(const SpriteData& sprite, std::size_t anim)
{
    std::vector<SpriteRect> out;
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
        EXPECT_TRUE(framed) << "animation " << anim << " shows a frame without a collision box";
        if (framed)
            out.push_back(sprite.Frames[step.Frame].Rects[0]);
    }
    return out;
}

TEST(ElectCameraFanContent, EachSpritePlaysEveryAnimationItsActorAsksFor)
{
    const struct
    {
        const char* path;
        int animations;
    } sprites[] = {
        {"2d/lv_elect/elect_cam.bsprite", 4},        {"2d/lv_elect/laser.bsprite", 3},
        {"2d/lv_elect/elect_fan.bsprite", 6},        {"2d/lv_elect/effect_elect_fan.bsprite", 2},
        {"2d/lv_elect/fan_button.bsprite", 4},
    };
    for (const auto& s : sprites) {
        const test::LoadedSprite loaded = test::loadProjectSprite(s.path);
        ASSERT_FALSE(loaded.File.empty()) << s.path;
        EXPECT_EQ(checkSprite(loaded.Sprite), "") << s.path;
        expectAnimations(loaded.Sprite, s.animations, s.path);
    }
}

// The camera stretches the beam by its frame's height, from its position
// down: the frame must have a height and hang from the position.
TEST(ElectCameraFanContent, TheBeamHangsFromItsPositionWithALength)
{
    const test::LoadedSprite laser = test::loadProjectSprite("2d/lv_elect/laser.bsprite");
    ASSERT_FALSE(laser.Sprite.Anims.empty());
    for (const SpriteAFrame& step : laser.Sprite.Anims[0].AFrames) {
        ASSERT_LT(step.Frame, laser.Sprite.Frames.size());
        const SpriteFrame& frame = laser.Sprite.Frames[step.Frame];
        EXPECT_EQ(frame.MinY, 0);
        EXPECT_GT(frame.MaxY, 0);
        EXPECT_LE(frame.MinX, 0);
        EXPECT_GE(frame.MaxX, 0);
    }
}

// The wind rises from the top of the fan's collision box, which stands on
// the fan's position; the small fan's box is smaller.
TEST(ElectCameraFanContent, EveryFanFrameStandsOnAWindBase)
{
    const test::LoadedSprite fan = test::loadProjectSprite("2d/lv_elect/elect_fan.bsprite");
    ASSERT_GE(fan.Sprite.Anims.size(), 6u);
    int bigWidth = 0;
    for (std::size_t anim = 0; anim < 6; ++anim)
        for (const SpriteRect& box : bodies(fan.Sprite, anim)) {
            EXPECT_LT(box.Left, 0) << anim;
            EXPECT_GT(box.Right, 0) << anim;
            EXPECT_LT(box.Top, 0) << anim;
            EXPECT_EQ(box.Bottom, 0) << anim;
            if (anim < 3)
                bigWidth = box.Right - box.Left;
            else
                EXPECT_LT(box.Right - box.Left, bigWidth) << anim;
        }
}

TEST(ElectCameraFanContent, TheElectricBankHoldsTheCamerasBuzz)
{
    EXPECT_EQ(test::soundsMissingFrom({"elect_01"}, {"SFX/ELECTRICBUZZ"}), std::vector<std::string>());
}

} // namespace
