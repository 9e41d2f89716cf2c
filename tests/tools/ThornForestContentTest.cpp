// The thorn forest as the generator reads it: its centipedes lie on ledges
// above the floor, the first close enough to strike at a hero at the foot of
// its step; a tongue of each kind stands on the floor; two honeycombs facing
// either way hang over plain ground, which their fall ends on; the tuning
// tables hold every key of the three kinds; the centipede and the tongue
// have every animation they play, the lash reaching its range, and the
// level's bank their sounds; the level ends past them.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_POSX;
using test::FIELD_POSY;
using test::FIELD_FLAGS;
const int FIELD_LONG_TONGUE_TYPE = 21;

using test::CLASS_HERO;
const int CLASS_CENTIPEDE = 62;
const int CLASS_LONG_TONGUE = 63;
const int CLASS_HONEYCOMB = 64;

using test::TRIGGER_LEVEL_END;
using test::BOX_TYPE_GROUND;
const int FLOOR_Y = 600;

// Box types of the level's ground boxes, with their bounds.
struct TypedBox
{
    int type;
    test::LevelBox box;
};

std::vector<TypedBox> typedBoxes()
{
    PhysicsMapData map;
    std::string error;
    EXPECT_TRUE(parsePhysicsRecipe(test::readContent("levels/thorn_01/physics.txt"), "physics.txt", map, error))
        << error;
    std::vector<TypedBox> boxes;
    for (const PhysicsRecord& r : map.Records) {
        if (r.Points.size() < 3 || r.Values.size() < 3)
            continue;
        test::LevelBox b = {65535, 65535, 0, 0};
        for (const PhysicsPoint& p : r.Points) {
            b.left = std::min<int>(b.left, p.X);
            b.top = std::min<int>(b.top, p.Y);
            b.right = std::max<int>(b.right, p.X);
            b.bottom = std::max<int>(b.bottom, p.Y);
        }
        boxes.push_back({r.Values[2], b});
    }
    return boxes;
}

class ThornForestContent : public ::testing::Test
{
protected:
    test::LevelRecipes Level = test::loadLevelRecipes("thorn_01");
};

TEST_F(ThornForestContent, ItsCentipedesLieOnLedgesTheFirstWithinStrikeOfTheFootOfItsStep)
{
    const auto centipedes = Level.of(CLASS_CENTIPEDE);
    ASSERT_EQ(centipedes.size(), 2u);
    for (const auto* c : centipedes) {
        const int x = (*c)[FIELD_POSX], y = (*c)[FIELD_POSY];
        EXPECT_EQ(Level.floorUnder(x, y), y) << "standing on a ledge's top at " << x;
        EXPECT_LT(y, FLOOR_Y) << "above the floor";
    }
    const test::ConfigTable tuning = test::configTable("centipede_params()");
    EXPECT_EQ(tuning.KeyCount, 4);
    const int rangeX = static_cast<int>(tuning.Numbers.at("CENTIPEDE_ATTACK_RANGE_X"));
    const int rangeY = static_cast<int>(tuning.Numbers.at("CENTIPEDE_ATTACK_RANGE_Y"));
    EXPECT_GT(tuning.Numbers.at("CENTIPEDE_ACTIVATE_RANGE_X"), 540) << "in play before it is in view";
    // A hero on the floor against the step's face, left of the first one.
    const auto* first = centipedes[0];
    const int stepLeft = (*first)[FIELD_POSX] - 40;
    EXPECT_EQ(Level.floorUnder(stepLeft + 1, (*first)[FIELD_POSY]), (*first)[FIELD_POSY]);
    EXPECT_LT(std::abs((stepLeft - 15) - (*first)[FIELD_POSX]), rangeX);
    EXPECT_LT(std::abs(FLOOR_Y - (*first)[FIELD_POSY]), rangeY);
    // The second lies too high for a hero walking under it.
    const auto* second = centipedes[1];
    EXPECT_GE(std::abs(FLOOR_Y - (*second)[FIELD_POSY]), rangeY);
}

TEST_F(ThornForestContent, ATongueOfEachKindStandsOnTheFloor)
{
    const auto tongues = Level.of(CLASS_LONG_TONGUE);
    ASSERT_EQ(tongues.size(), 2u);
    EXPECT_EQ((*tongues[0])[FIELD_LONG_TONGUE_TYPE], 0);
    EXPECT_EQ((*tongues[1])[FIELD_LONG_TONGUE_TYPE], 1);
    test::expectOnFloors(Level, {CLASS_LONG_TONGUE}, 0);
    const test::ConfigTable tuning = test::configTable("longtongue_params()");
    EXPECT_EQ(tuning.KeyCount, 6);
    EXPECT_LT(tuning.Numbers.at("LONGTONGUE_ATTACK_RANGE"), tuning.Numbers.at("LONGTONGUE_INOUT_GROUND"))
        << "a band to hop in";
    // The two are farther apart than either's reach, so that each is met alone.
    EXPECT_GE(std::abs((*tongues[1])[FIELD_POSX] - (*tongues[0])[FIELD_POSX]),
              2 * tuning.Numbers.at("LONGTONGUE_INOUT_GROUND"));
}

TEST_F(ThornForestContent, TwoHoneycombsFacingEitherWayHangOverPlainGround)
{
    const auto combs = Level.of(CLASS_HONEYCOMB);
    ASSERT_EQ(combs.size(), 2u);
    EXPECT_EQ((*combs[0])[FIELD_FLAGS], 0);
    EXPECT_EQ((*combs[1])[FIELD_FLAGS], 1);
    const std::vector<TypedBox> boxes = typedBoxes();
    for (const auto* comb : combs) {
        const int x = (*comb)[FIELD_POSX], y = (*comb)[FIELD_POSY];
        int below = -1;
        int type = 0;
        for (const TypedBox& b : boxes)
            if (x > b.box.left && x < b.box.right && b.box.top > y && (below < 0 || b.box.top < below)) {
                below = b.box.top;
                type = b.type;
            }
        EXPECT_GT(below, y) << "hanging clear of the ground at " << x;
        EXPECT_EQ(type, BOX_TYPE_GROUND) << "its fall ends on plain ground at " << x;
    }
    const test::ConfigTable tuning = test::configTable("honeycomb_params()");
    EXPECT_EQ(tuning.KeyCount, 5);
    EXPECT_GT(tuning.Numbers.at("HONEYCOMB_MAX_SWARM"), 0.0);
    EXPECT_GT(tuning.Numbers.at("HONEYCOMB_DROP_SPEED"), 0.0);
    const test::ConfigTable hp = test::configTable("actor_maxhp()");
    EXPECT_GT(hp.Numbers.at("CENTIPEDE"), 0.0);
    EXPECT_GT(hp.Numbers.at("HONEYCOMB"), 0.0);
}

// Every step of each animation a creature plays shows a frame with a body;
// the widest of those bodies' sides from the creature's position.
int bodiesReach(const contentgen::SpriteData& sprite, const std::vector<std::size_t>& anims, const char* what)
{
    int reach = 0;
    for (std::size_t a : anims) {
        if (a >= sprite.Anims.size()) {
            ADD_FAILURE() << what << ": animation " << a << " is missing";
            continue;
        }
        EXPECT_FALSE(sprite.Anims[a].AFrames.empty()) << what << ": animation " << a;
        for (const SpriteAFrame& step : sprite.Anims[a].AFrames) {
            const bool framed = step.Frame < sprite.Frames.size() && !sprite.Frames[step.Frame].Rects.empty();
            EXPECT_TRUE(framed) << what << ": animation " << a << " shows a frame without a body";
            if (!framed)
                continue;
            const SpriteRect& body = sprite.Frames[step.Frame].Rects[0];
            EXPECT_TRUE(body.Right > body.Left && body.Bottom > body.Top) << what << ": animation " << a;
            reach = std::max({reach, -body.Left, body.Right});
        }
    }
    return reach;
}

TEST_F(ThornForestContent, ItsCentipedeAndTonguePlayEveryAnimationWithABodyAndTheLashReachesTheRange)
{
    const test::LoadedSprite centipede = test::loadProjectSprite("2d/lv_thron/centipede.bsprite");
    ASSERT_FALSE(centipede.File.empty());
    EXPECT_EQ(checkSprite(centipede.Sprite), "");
    // Wait, the two strikes, the withdrawal and the death.
    bodiesReach(centipede.Sprite, {0, 3, 4, 5, 6}, "centipede");

    const test::LoadedSprite tongue = test::loadProjectSprite("2d/lv_thron/long_tongued.bsprite");
    ASSERT_FALSE(tongue.File.empty());
    EXPECT_EQ(checkSprite(tongue.Sprite), "");
    bodiesReach(tongue.Sprite, {0, 1, 2, 4, 5}, "tongue");
    // A hero anywhere within its attack range is touched by the tongue out:
    // his body reaches 18 px to either side of his position.
    const int heroHalfWidth = 18;
    const test::ConfigTable tuning = test::configTable("longtongue_params()");
    EXPECT_GE(bodiesReach(tongue.Sprite, {3}, "tongue") + heroHalfWidth,
              tuning.Numbers.at("LONGTONGUE_ATTACK_RANGE"));
}

TEST_F(ThornForestContent, ItsBankHoldsTheSoundsOfItsCreaturesAndTheLashAndTheStingHurt)
{
    EXPECT_EQ(test::soundsMissingFrom({"thorn_01"}, {"SFX/CRASH2", "SFX/BUZZ1", "SFX/BUZZ2", "SFX/GREENAPPEARS",
                                                     "SFX/FART4"}),
              std::vector<std::string>());
    EXPECT_GT(test::attackHeroDamage("longtongue"), 0.0);
    EXPECT_GT(test::attackHeroDamage("swarm"), 0.0) << "a centipede's blood stings as a swarm";
}

TEST_F(ThornForestContent, TheHeroStartsLeftOfThemAllAndTheLevelEndsPastThem)
{
    const auto heroes = Level.of(CLASS_HERO);
    ASSERT_EQ(heroes.size(), 1u);
    int rightmost = 0;
    for (int cls : {CLASS_CENTIPEDE, CLASS_LONG_TONGUE, CLASS_HONEYCOMB})
        for (const auto* a : Level.of(cls)) {
            EXPECT_GT((*a)[FIELD_POSX], (*heroes[0])[FIELD_POSX]);
            rightmost = std::max<int>(rightmost, (*a)[FIELD_POSX]);
        }
    int ends = 0;
    for (const test::LevelTrigger& t : Level.triggers)
        if (t.type == TRIGGER_LEVEL_END) {
            ++ends;
            EXPECT_GT(t.box.left, rightmost);
            EXPECT_LT(t.box.top, FLOOR_Y);
            EXPECT_GE(t.box.bottom, FLOOR_Y);
        }
    EXPECT_EQ(ends, 1);
}

} // namespace
