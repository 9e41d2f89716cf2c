// The lab's monkeys and eye windows as the generator writes them: the
// monkey's seven animations with a body on every step, its bottle small;
// the eyeball sprite's eye and the window's opening, shutting and breaking;
// their tuning, hit points and sounds; and the lab level's unbreakable
// window worked by a pump monkey, its breakable window within a standing
// hero's reach and the bottle monkey on its walkway.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ActorMeasures.h"
#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_ID;
using test::FIELD_POSX;
using test::FIELD_POSY;
using test::FIELD_ATTACH_ACTOR_ID;
const int FIELD_EYE_WINDOW_TYPE = 37;

const int CLASS_EYE_WINDOW = 77;
const int CLASS_PUMP_MONKEY = 83;
const int CLASS_BOTTLE_MONKEY = 93;

using test::HERO;

// The first rectangle of every step of the animation; a missing animation,
// frame or rectangle fails the test.
std::vector<SpriteRect> bodies(const SpriteData& sprite, std::size_t anim)
{
    std::vector<SpriteRect> found;
    if (anim >= sprite.Anims.size()) {
        ADD_FAILURE() << "no animation " << anim;
        return found;
    }
    for (const SpriteAFrame& step : sprite.Anims[anim].AFrames) {
        EXPECT_GT(step.Time, 0) << "animation " << anim;
        if (step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty())
            found.push_back(sprite.Frames[step.Frame].Rects[0]);
        else
            ADD_FAILURE() << "animation " << anim << " shows no body";
    }
    EXPECT_FALSE(found.empty()) << "animation " << anim;
    return found;
}

TEST(LabMonkeysContent, TheMonkeyStandsOnItsFeetInEveryAnimationAndItsBottleIsSmall)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/monkey.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    EXPECT_EQ(s.Sprite.Modules[0].Desc, u"DIM_1280_720") << "a unit is a level pixel";
    ASSERT_EQ(s.Sprite.Anims.size(), 7u);
    for (std::size_t a : {0, 1, 2, 3, 5, 6})
        for (const SpriteRect& body : bodies(s.Sprite, a)) {
            EXPECT_EQ(body.Bottom, 0) << "standing on its position, animation " << a;
            EXPECT_TRUE(body.Left < 0 && body.Right > 0 && body.Top < -50) << "animation " << a;
        }
    for (const SpriteRect& bottle : bodies(s.Sprite, 4)) {
        EXPECT_TRUE(bottle.Left < 0 && bottle.Right > 0 && bottle.Top < 0 && bottle.Bottom > 0) << "about its middle";
        EXPECT_LE(bottle.Right - bottle.Left, 24);
        EXPECT_LE(bottle.Bottom - bottle.Top, 40);
    }
}

TEST(LabMonkeysContent, TheEyeballSpriteHoldsTheEyeAndTheWindowsThreeAnimations)
{
    const test::LoadedSprite s = test::loadProjectSprite("2d/lv05/eyeball.bsprite");
    ASSERT_FALSE(s.File.empty());
    EXPECT_EQ(checkSprite(s.Sprite), "");
    ASSERT_EQ(s.Sprite.Anims.size(), 4u);
    for (std::size_t a = 0; a < 4; ++a)
        for (const SpriteRect& box : bodies(s.Sprite, a))
            EXPECT_TRUE(box.Left < 0 && box.Right > 0 && box.Top < 0 && box.Bottom > 0) << "about the centre, " << a;
    // The window's loop is long enough for an eye to be seen leaving.
    for (std::size_t a : {1, 2}) {
        int ticks = 0;
        for (const SpriteAFrame& step : s.Sprite.Anims[a].AFrames)
            ticks += step.Time;
        EXPECT_GE(ticks, 10) << "animation " << a;
    }
}

TEST(LabMonkeysContent, TheirTuningHitPointsDamageAndSoundsAreGiven)
{
    const test::ConfigTable lab = test::configTable("lab_params()");
    for (const char* key : {"EYEBALL_V_X", "EYEBALL_V_Y", "EYEBALL_WAIT_TIME", "EYEBALL_FLY_TIME", "ATTACK_DISTANCE",
                            "PURSUE_DISTANCE", "PURSUE_VELOCITY", "HURT_BACK_VELOCITY", "RUNAWAY_VELOCITY_X",
                            "THROW_INTERVAL_TIME"}) {
        ASSERT_EQ(lab.Numbers.count(key), 1u) << key;
        EXPECT_GT(lab.Numbers.at(key), 0.0) << key;
    }
    ASSERT_EQ(lab.Numbers.count("RUNAWAY_VELOCITY_Y"), 1u);
    EXPECT_LT(lab.Numbers.at("RUNAWAY_VELOCITY_Y"), 0.0) << "a leap up";
    EXPECT_LT(lab.Numbers.at("ATTACK_DISTANCE"), lab.Numbers.at("PURSUE_DISTANCE"));
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    for (const char* key : {"BIT_BLOOD", "BOTTELE_MONKEY"}) {
        ASSERT_EQ(hp.Numbers.count(key), 1u) << key;
        EXPECT_GT(hp.Numbers.at(key), 0.0) << key;
    }
    EXPECT_GT(test::attackHeroDamage("crowattack"), 0.0);
    EXPECT_EQ(test::soundsMissingFrom({"lab_01"}, {"SFX/LAUGH3", "SFX/PYOONG", "SFX/GLASS3"}),
              std::vector<std::string>());
}

TEST(LabMonkeysContent, TheLabsWindowsAndMonkeys)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_01");
    const std::vector<const ActorRecordFields*> windows = level.of(CLASS_EYE_WINDOW);
    const std::vector<const ActorRecordFields*> pumps = level.of(CLASS_PUMP_MONKEY);
    const std::vector<const ActorRecordFields*> bottles = level.of(CLASS_BOTTLE_MONKEY);
    ASSERT_EQ(windows.size(), 2u);
    ASSERT_EQ(pumps.size(), 1u);
    ASSERT_EQ(bottles.size(), 1u);

    // The pump monkey works the unbreakable window, beside it on the floor.
    const ActorRecordFields& pump = *pumps[0];
    const ActorRecordFields* worked = nullptr;
    const ActorRecordFields* breakable = nullptr;
    for (const ActorRecordFields* w : windows) {
        if ((*w)[FIELD_ID] == pump[FIELD_ATTACH_ACTOR_ID])
            worked = w;
        else
            breakable = w;
    }
    ASSERT_TRUE(worked) << "ATTACH_ACTOR_ID names no window";
    EXPECT_EQ((*worked)[FIELD_EYE_WINDOW_TYPE], 1);
    EXPECT_LT(std::abs(pump[FIELD_POSX] - (*worked)[FIELD_POSX]), 300);
    EXPECT_EQ(level.floorUnder(pump[FIELD_POSX], pump[FIELD_POSY] - 1), pump[FIELD_POSY]);
    int ids = 0;
    for (const ActorRecordFields& a : level.actors)
        ids += a[FIELD_ID] == pump[FIELD_ATTACH_ACTOR_ID] ? 1 : 0;
    EXPECT_EQ(ids, 1) << "one actor of that id";

    // The breakable window low enough for a standing hero's whip.
    ASSERT_TRUE(breakable);
    EXPECT_NE((*breakable)[FIELD_EYE_WINDOW_TYPE], 1);
    const int floor = level.floorUnder((*breakable)[FIELD_POSX], (*breakable)[FIELD_POSY]);
    ASSERT_GT(floor, 0);
    EXPECT_GT((*breakable)[FIELD_POSY] + 44, floor + HERO.Top + (HERO.Bottom - HERO.Top) / 3);

    // The bottle monkey on its walkway, inside its ends.
    ASSERT_EQ(level.lines.size(), 1u);
    const test::LevelLine& walkway = level.lines[0];
    ASSERT_EQ(walkway.points.size(), 2u);
    const ActorRecordFields& monkey = *bottles[0];
    EXPECT_EQ(monkey[FIELD_POSY], walkway.points[0].Y);
    EXPECT_GT(monkey[FIELD_POSX], walkway.points[0].X);
    EXPECT_LT(monkey[FIELD_POSX], walkway.points[1].X);
}

} // namespace
