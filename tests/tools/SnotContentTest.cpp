// The bungee opponent's content as the generator writes it: its sprite holds
// every animation the opponent plays, each pose with the body the heroes
// touch, the two sprayed drops and the HUD's gauge of its hit points; the
// configuration script its hit points; the bungee levels' bank its sounds.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace contentgen;

namespace {

const SpriteFrame* frameOf(const SpriteData& sprite, const SpriteAFrame& step)
{
    if (static_cast<std::size_t>(step.Frame) >= sprite.Frames.size()) {
        ADD_FAILURE() << "step of frame " << step.Frame << " past the frames";
        return nullptr;
    }
    return &sprite.Frames[step.Frame];
}

} // namespace

TEST(SnotContent, EveryPoseItPlaysHasItsBodyAboutItsPositionAndTheDropsAreSmall)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_bungee/suspension_monster.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 29u) << "the snapped rope's fall is 28";
    for (int a : {0, 1, 2, 3, 4, 5, 8, 9, 10, 12, 26, 27, 28}) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "animation " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            // A step of no time never ends: the poses played once move the
            // opponent on only when they end.
            EXPECT_GT(step.Time, 0) << "animation " << a;
            const SpriteFrame* frame = frameOf(s.Sprite, step);
            ASSERT_TRUE(frame && !frame->Rects.empty()) << "animation " << a << " has a step without a body";
            const SpriteRect& box = frame->Rects[0];
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom > 0) << "animation " << a;
            // Wide enough that a hero steering at 600 px/s cannot slip through
            // within a frame, narrower than the arena's middle.
            EXPECT_GE(box.Right - box.Left, 60) << "animation " << a;
            EXPECT_LE(box.Right - box.Left, 400) << "animation " << a;
        }
    }
    for (int a : {14, 15}) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "drop " << a;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames) {
            EXPECT_GT(step.Time, 0);
            const SpriteFrame* frame = frameOf(s.Sprite, step);
            ASSERT_NE(frame, nullptr);
            EXPECT_LE(frame->MaxX - frame->MinX, 40) << "a drop, not a second monster";
        }
    }
    EXPECT_FALSE(s.Sheets.empty());
}

TEST(SnotContent, TheHudsGaugeEmptiesInTenStepsThatFitItsCorner)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv_bungee/suspension_monster.bsprite");
    ASSERT_GE(s.Sprite.Anims.size(), 26u);
    std::set<int> frames;
    for (int a = 16; a <= 25; ++a) {
        ASSERT_FALSE(s.Sprite.Anims[a].AFrames.empty()) << "gauge " << a;
        const SpriteAFrame& step = s.Sprite.Anims[a].AFrames[0];
        const SpriteFrame* frame = frameOf(s.Sprite, step);
        ASSERT_NE(frame, nullptr);
        frames.insert(step.Frame);
        // The HUD keeps the gauge within 200 x 60 left of and below its
        // corner, and places it by its top-left.
        EXPECT_GE(frame->MinX, 0) << "gauge " << a;
        EXPECT_GE(frame->MinY, 0) << "gauge " << a;
        EXPECT_LE(frame->MaxX, 200) << "gauge " << a;
        EXPECT_LE(frame->MaxY, 60) << "gauge " << a;
    }
    EXPECT_EQ(frames.size(), 10u) << "each step of lost hit points shows its own picture";
}

TEST(SnotContent, ItsHitPointsLastAWallContactOnEveryDifficultyAndItsSoundsAreInTheBungeeBanks)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("SNOT"), 1u);
    const test::ConfigTable factors = test::configTable("maxhp_reduce_percent()");
    for (const auto& factor : factors.Numbers)
        EXPECT_GE(static_cast<int>(hp.Numbers.at("SNOT") * factor.second), 2)
            << factor.first << ": one frame against a wall would snap its rope";
    for (const char* level : {"bungee_01", "bungee_02", "bungee_03"}) {
        const std::set<std::string> bank = test::levelBankSounds(level);
        for (const char* sound : {"SFX/FAT1", "SFX/SPLOCH", "SFX/AAOW", "SFX/OUCH1", "SFX/OW1", "SFX/OW5",
                                  "SFX/DIZZY", "SFX/SCREAMLOW", "SFX/DRIP5"})
            EXPECT_EQ(bank.count(sound), 1u) << level << " lacks " << sound;
    }
}
