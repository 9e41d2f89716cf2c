// The music cat's content as the generator writes it: the cat's and its
// notes' sheets play every animation the game asks for with a body about
// the right point, and the tuning table holds every key at its value.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

// Every step of each animation shows a frame whose first rectangle passes
// the check; a missing animation or rectangle fails.
template <class Check>
void checkBodies(const std::string& path, const std::vector<std::size_t>& anims, Check check)
{
    const test::LoadedSprite loaded = test::loadProjectSprite(path);
    ASSERT_FALSE(loaded.File.empty()) << path;
    EXPECT_EQ(checkSprite(loaded.Sprite), "") << path;
    const SpriteData& s = loaded.Sprite;
    for (std::size_t anim : anims) {
        ASSERT_LT(anim, s.Anims.size()) << path;
        EXPECT_FALSE(s.Anims[anim].AFrames.empty()) << path << " " << anim;
        for (const SpriteAFrame& step : s.Anims[anim].AFrames) {
            ASSERT_LT(step.Frame, s.Frames.size()) << path << " " << anim;
            ASSERT_FALSE(s.Frames[step.Frame].Rects.empty()) << path << " " << anim;
            const SpriteRect& box = s.Frames[step.Frame].Rects[0];
            EXPECT_GT(box.Right - box.Left, 0) << path << " " << anim;
            EXPECT_GT(box.Bottom - box.Top, 0) << path << " " << anim;
            check(box, anim);
        }
    }
}

TEST(ElectMusicCatContent, TheCatStandsOnItsPositionInEveryAnimationItPlays)
{
    checkBodies("2d/lv_elect/keyboard_cat.bsprite", {0, 1, 2, 14}, [](const SpriteRect& box, std::size_t anim) {
        EXPECT_EQ(box.Bottom, 0) << anim;
        EXPECT_LT(box.Left, 0) << anim;
        EXPECT_GT(box.Right, 0) << anim;
    });
}

TEST(ElectMusicCatContent, NotesAndWavesAreCentredOnTheirPosition)
{
    checkBodies("2d/lv_elect/musiccat_notes.bsprite", {0, 1, 4, 5, 6, 8, 9, 10, 11, 12, 13},
                [](const SpriteRect& box, std::size_t anim) {
                    EXPECT_EQ(box.Left, -box.Right) << anim;
                    EXPECT_EQ(box.Top, -box.Bottom) << anim;
                });
}

TEST(ElectMusicCatContent, TheTuningHoldsEveryKeyOfTheCatAndItsHitPoints)
{
    const test::ConfigTable cat = test::configTable("musiccat_params()");
    EXPECT_EQ(cat.KeyCount, 13);
    const struct
    {
        const char* key;
        double value;
    } built[] = {
        {"SHOOT_NOTE_INTERVAL_TIME", 2000}, {"SHOOT_RAY_WAVE_INTERVAL_TIME", 1000}, {"SHOOT_RAY_WAVE_TIMES", 12},
        {"FALL_POS_NUM", 12},               {"NORMAL_SHOOT_NUM", 4},                {"NORMAL_SHOOT_V_RATE", 1},
        {"QUICK_SHOOT_NUM", 6},             {"QUICK_SHOOT_V_RATE", 2},              {"FAN_WAIT_TIME", 2000},
        {"FAN_WORK_TIME", 1000},            {"QUICK_STATE_HP", 0.7},                {"CRAZY_STATE_HP", 0.2},
        {"TRIGGER_WAVE_HP", 20},
    };
    for (const auto& b : built) {
        ASSERT_EQ(cat.Numbers.count(b.key), 1u) << b.key;
        EXPECT_DOUBLE_EQ(cat.Numbers.at(b.key), b.value) << b.key;
    }
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    ASSERT_EQ(hp.Numbers.count("MUSIC_CAT"), 1u);
    // Its stages' spans must hold tenths: at least 10 HP from 0.2 to 0.7.
    EXPECT_GE(hp.Numbers.at("MUSIC_CAT") * 0.5, 10.0);
}

} // namespace
