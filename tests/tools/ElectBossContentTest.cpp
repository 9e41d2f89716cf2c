// The locust swarm's and the granny's content as the generator writes it:
// every animation they and their pieces play, each frame with a body; their
// tuning tables with every key and the drift band above the origin line;
// their hit points and damage; the granny's splash in the electric bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

TEST(ElectBossContent, BothSheetsHoldEveryAnimationTheirActorsPlayEachFrameWithABody)
{
    const struct
    {
        const char* path;
        int animations;
    } sprites[] = {{"2d/lv_elect/elect_boss01.bsprite", 10}, {"2d/lv_elect/granny.bsprite", 21}};
    for (const auto& s : sprites) {
        const test::LoadedSprite loaded = test::loadProjectSprite(s.path);
        ASSERT_FALSE(loaded.File.empty()) << s.path;
        EXPECT_EQ(checkSprite(loaded.Sprite), "") << s.path;
        ASSERT_GE(loaded.Sprite.Anims.size(), static_cast<std::size_t>(s.animations)) << s.path;
        for (int a = 0; a < s.animations; ++a) {
            const SpriteAnim& anim = loaded.Sprite.Anims[static_cast<std::size_t>(a)];
            EXPECT_FALSE(anim.AFrames.empty()) << s.path << ": animation " << a;
            for (const SpriteAFrame& step : anim.AFrames) {
                ASSERT_LT(step.Frame, loaded.Sprite.Frames.size()) << s.path << ": animation " << a;
                EXPECT_FALSE(loaded.Sprite.Frames[step.Frame].Rects.empty()) << s.path << ": animation " << a;
            }
        }
    }
}

// The granny stands on her position; a silk piece is centred on its own,
// 60 px wide like the step between two pieces.
TEST(ElectBossContent, TheGrannyStandsOnHerPositionAndHerSilkIsAPieceWide)
{
    const test::LoadedSprite granny = test::loadProjectSprite("2d/lv_elect/granny.bsprite");
    ASSERT_GE(granny.Sprite.Anims.size(), 21u);
    const auto body = [&](int anim) {
        return granny.Sprite.Frames[granny.Sprite.Anims[static_cast<std::size_t>(anim)].AFrames[0].Frame].Rects[0];
    };
    for (int anim : {0, 2, 7, 8, 9, 13, 15}) {
        EXPECT_EQ(body(anim).Bottom, 0) << anim;
        EXPECT_LT(body(anim).Top, -100) << anim;
    }
    for (int anim : {10, 11, 12, 18, 19, 20}) {
        EXPECT_EQ(body(anim).Right - body(anim).Left, 60) << anim;
        EXPECT_EQ(body(anim).Left + body(anim).Right, 0) << anim;
    }
}

TEST(ElectBossContent, TheTuningHoldsEveryKeyTheirHitPointsAndDamage)
{
    const test::ConfigTable locust = test::configTable("locust_params()");
    EXPECT_EQ(locust.KeyCount, 21);
    EXPECT_GE(locust.Numbers.at("LOCUST_NUM"), 10.0);
    EXPECT_GT(locust.Numbers.at("LOCUST_DISTANCE"), 0.0);
    EXPECT_GT(locust.Numbers.at("LOCUST_HITS_TO_DROP"), 0.0);
    // Negative bounds: the cloud drifts in a band above the origin line.
    EXPECT_EQ(locust.Numbers.at("LOCUST_FLOAT_Y_MIN"), -150.0);
    EXPECT_EQ(locust.Numbers.at("LOCUST_FLOAT_Y_MAX"), -350.0);
    const test::ConfigTable granny = test::configTable("granny_params()");
    EXPECT_EQ(granny.KeyCount, 21);
    for (const char* key : {"GRANNY_MOVE_SPEED", "GRANNY_MOVE_RANGE", "GRANNY_GRAVITY_Y", "GRANNY_DEFENCE_TIME",
                            "GRANNY_RUN_ATTACK_SPEED", "GRANNY_BUNDLE_ESCAPE_KEY_NUM", "GRANNY_SILK_NUMBER",
                            "GRANNY_SILK_HURT_DELAY_TIME", "GRANNY_RUN_ATTACK_SPEED_HARD_MODE"})
        EXPECT_GT(granny.Numbers.at(key), 0.0) << key;
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    for (const char* key : {"LOCUST_MANAGER", "BUMP_LOCUST", "GRANNY"})
        EXPECT_GT(hp.Numbers.at(key), 0.0) << key;
    for (const char* kind : {"granny", "granny_silk", "granny_needle", "locust"})
        EXPECT_GT(test::attackHeroDamage(kind), 0.0) << kind;
    EXPECT_EQ(test::soundsMissingFrom({"elect_01"}, {"SFX/SPLOCH"}), std::vector<std::string>());
}

} // namespace
