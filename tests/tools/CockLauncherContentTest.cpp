// The egg cock's and the ball launcher's content as the generator writes it:
// the launcher's wobbling cell with its body round its centre, the cock's
// animations that its states play with a body on every step and enough
// steps to throw at, their hit points and tuning, the rain balls' damage and
// their sounds in the lab levels' bank.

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

// The body (rectangle 0) of every step of animation a; a failure for a
// missing animation or a step without one.
std::vector<SpriteRect> bodiesOfSteps(const SpriteData& sprite, int a)
{
    std::vector<SpriteRect> bodies;
    if (static_cast<std::size_t>(a) >= sprite.Anims.size() || sprite.Anims[a].AFrames.empty()) {
        ADD_FAILURE() << "no animation " << a;
        return bodies;
    }
    for (const SpriteAFrame& step : sprite.Anims[a].AFrames) {
        const bool framed = static_cast<std::size_t>(step.Frame) < sprite.Frames.size();
        if (!framed || sprite.Frames[step.Frame].Rects.empty())
            ADD_FAILURE() << "animation " << a << " has a step without a body";
        else
            bodies.push_back(sprite.Frames[step.Frame].Rects[0]);
    }
    return bodies;
}

TEST(CockLauncherContent, TheLaunchersBallIsARoundCellAboutItsCentre)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/cell.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    const std::vector<SpriteRect> bodies = bodiesOfSteps(s.Sprite, 0);
    EXPECT_GE(bodies.size(), 2u) << "it wobbles";
    for (const SpriteRect& body : bodies) {
        EXPECT_EQ(body.Left, -body.Right) << "centred";
        EXPECT_EQ(body.Top, -body.Bottom);
        EXPECT_GE(body.Right - body.Left, 20);
        EXPECT_LE(body.Right - body.Left, 60) << "a ball, not a boulder";
    }
}

TEST(CockLauncherContent, TheCockHasTheAnimationsItsStatesPlayAndStepsToThrowAt)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/cock.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    for (int a : {0, 1, 2, 3, 4, 5, 6, 10, 11, 12, 14})
        for (const SpriteRect& body : bodiesOfSteps(s.Sprite, a)) {
            // The hurt box keeps a quarter of the width and five sixths of the height.
            EXPECT_GE(body.Right - body.Left, 8) << "animation " << a;
            EXPECT_GE(body.Bottom - body.Top, 12) << "animation " << a;
        }
    // The throwing steps: 5 of the straight throw, 7 of the others.
    ASSERT_GT(s.Sprite.Anims.size(), 12u);
    EXPECT_GE(s.Sprite.Anims[10].AFrames.size(), 6u);
    EXPECT_GE(s.Sprite.Anims[11].AFrames.size(), 8u);
    EXPECT_GE(s.Sprite.Anims[12].AFrames.size(), 8u);
    // Walking on its feet: its body reaches down to its position.
    for (const SpriteRect& body : bodiesOfSteps(s.Sprite, 3))
        EXPECT_GE(body.Bottom, 0);
}

TEST(CockLauncherContent, TheirHitPointsTuningAndDamageAreThere)
{
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    const test::ConfigTable damage = test::configTable("weapon_damage_table().damageparam");
    ASSERT_EQ(hp.Numbers.count("EGG_COCK"), 1u);
    ASSERT_EQ(hp.Numbers.count("BIT_BLOOD"), 1u);
    ASSERT_EQ(damage.Numbers.count("enemy_multiple"), 1u);
    // A single ball takes ENEMY_MULTIPLE x 20: the cock needs several.
    EXPECT_GT(hp.Numbers.at("EGG_COCK"), 2 * 20 * damage.Numbers.at("enemy_multiple"));
    EXPECT_GT(hp.Numbers.at("BIT_BLOOD"), 0.0) << "a ball with none bursts as it leaves";

    const test::ConfigTable lab = test::configTable("lab_params()");
    ASSERT_EQ(lab.Numbers.count("SEND_INTERVAL_TIME"), 1u);
    ASSERT_EQ(lab.Numbers.count("LAUNCHER_BALL_SPEED"), 1u);
    EXPECT_GT(lab.Numbers.at("SEND_INTERVAL_TIME"), 0.0);
    EXPECT_GT(lab.Numbers.at("LAUNCHER_BALL_SPEED"), 0.0);
    // Rain balls peck the heroes they touch.
    EXPECT_GT(test::attackHeroDamage("crowattack"), 0.0);
}

TEST(CockLauncherContent, TheirSoundsAreInTheLabLevelsBank)
{
    EXPECT_EQ(test::soundsMissingFrom({"lab_02", "lab_03"}, {"SFX/SPLOCH", "SFX/CHICKEN1", "SFX/CHICKEN2",
                                                             "SFX/EXPLOSION", "SFX/METALHIT"}),
              std::vector<std::string>());
}

} // namespace
