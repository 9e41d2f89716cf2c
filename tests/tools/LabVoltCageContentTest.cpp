// The lab's volts and iron cage as the generator writes them: the volt live
// and off with its body and its arcs' attack box on the floor, the cage a
// car on its rail roomy enough for two heroes; the cage's tuning, the
// volt's damage and the cage's rattle in the lab levels' bank.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ActorMeasures.h"
#include "ConfigTables.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"
#include "SpriteSteps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::CAGE_FLOOR;
using test::HERO;

using test::stepRects;

} // namespace

TEST(VoltContent, LiveAndOffEachStepWithItsBodyAndAnAttackBoxOnTheFloor)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/volt.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(s.Sprite.Anims.size(), 2u);
    EXPECT_GE(s.Sprite.Anims[0].AFrames.size(), 2u) << "the live arc flickers";
    for (std::size_t a = 0; a < 2; ++a) {
        for (const std::vector<SpriteRect>& rects : stepRects(s.Sprite, a)) {
            ASSERT_GE(rects.size(), 2u) << "a body and an attack box, animation " << a;
            const SpriteRect& body = rects[0];
            const SpriteRect& attack = rects[1];
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < 0 && body.Bottom == 0) << "animation " << a;
            EXPECT_TRUE(attack.Left < 0 && attack.Right > 0 && attack.Bottom == 0) << "animation " << a;
            // A standing hero's lower half and a hanging hero's middle third
            // (hanging with his feet just above it) are within reach.
            EXPECT_LT(attack.Top, HERO.Bottom - (HERO.Bottom - HERO.Top) / 2) << "animation " << a;
            EXPECT_LT(attack.Top, -(HERO.Bottom - HERO.Top) / 3) << "animation " << a;
            EXPECT_GE(attack.Right - attack.Left, HERO.Right - HERO.Left) << "animation " << a;
        }
    }
}

TEST(CageContent, ACarOnItsRailRoomyEnoughForTwoStandingHeroes)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/cage.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_GE(s.Sprite.Anims.size(), 1u);
    for (const std::vector<SpriteRect>& rects : stepRects(s.Sprite, 0)) {
        ASSERT_FALSE(rects.empty()) << "a body on every step";
        const SpriteRect& body = rects[0];
        EXPECT_GT(body.Bottom, 0) << "the rail under its position passes through its box";
        EXPECT_TRUE(body.Left < 0 && body.Right > 0);
        EXPECT_GE(body.Right - body.Left, 2 * (HERO.Right - HERO.Left));
        EXPECT_LE(body.Top, HERO.Top - CAGE_FLOOR) << "a rider standing on its floor fits under its roof";
    }
}

TEST(LabLiftContent, TheCagesTuningTheVoltsShockAndTheRattleInTheLabBank)
{
    const test::ConfigTable lab = test::configTable("lab_params()");
    for (const char* key : {"IRON_CAGE_MOVE_SPEED", "IRON_CAGE_PAUSE_TIME", "IRON_CAGE_EVENT_TIME"}) {
        ASSERT_EQ(lab.Numbers.count(key), 1u) << key;
        EXPECT_GT(lab.Numbers.at(key), 0.0) << key;
    }
    EXPECT_GE(lab.Numbers.at("IRON_CAGE_EVENT_TIME"), lab.Numbers.at("IRON_CAGE_PAUSE_TIME")) << "the long rests";
    EXPECT_GT(test::attackHeroDamage("electric"), 0.0);
    EXPECT_EQ(test::soundsMissingFrom({"lab_02", "lab_03"}, {"SFX/CAGE"}), std::vector<std::string>());
}
