// The circuit board's second part as the generator reads it: the sprites of
// its lightning, capacitors, disk towers and goldfish tank hold every
// animation their classes play; the disk towers' tuning holds its keys and
// their hit points; the bank holds the first part's sounds and the blasts',
// the glass's and the bees'; the level places its lightning at 0 and -30
// degrees, two capacitors 300 px apart by a spider and a fan, a manager of
// ID 5 and the three towers naming it, bees and a snake's perch over the
// floor, and the tank at the end, with a floor from the hero to it and no
// disk platform.

#include "contentgen/SpriteData.h"
#include "contentgen/SpriteWriter.h"

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"
#include "SoundBanks.h"
#include "SpriteSteps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

using namespace contentgen;

namespace circuit_board_ii_content {

using test::CLASS_HERO;
using test::FIELD_ATTACH_ACTOR_ID;
using test::FIELD_ID;
// Indexes into an actor's record, used as subscripts in the same way as the shared test::FIELD_
// ones.
const int FIELD_LIGHTENING_ANGLE = 62;
const int FIELD_DAMAGE_RANGE = 65;
const int FIELD_SHOOT_INTERVAL = 55;
const int FIELD_TARGET_OFFSET = 56;

const int CLASS_SPIDER = 103;
const int CLASS_LIGHTENING = 113;
const int CLASS_DISK_PLATFORM = 115;
const int CLASS_CAPACITOR = 116;
const int CLASS_DVD_TOWER = 117;
const int CLASS_GOLDFISH_TANK = 118;
const int CLASS_FAN = 120;
const int CLASS_TOWER_MANAGER = 121;
const int CLASS_BEE = 122;
const int CLASS_SNAKE_PERCH = 139;
const int FLOOR_Y = 800;
// The capacitor's blast when DAMAGE_RANGE is unset.
const int DEFAULT_BLAST = 400;

class CircuitBoardIIContent : public ::testing::Test
{
protected:
    // Read anew for each test, as gtest builds a fixture per test.
    test::LevelRecipes Level = test::loadLevelRecipes("elect_02");
};

// Measured between the actors' positions, not between the edges of their bodies.
double distance(const ActorRecordFields& a, const ActorRecordFields& b)
{
    return std::hypot(test::x(a) - test::x(b), test::y(a) - test::y(b));
}

TEST_F(CircuitBoardIIContent, EverySpriteHoldsTheAnimationsItsClassPlaysWithABody)
{
    const struct
    {
        const char* file;
        std::size_t anims;
    } sprites[] = {
        {"2d/lv_elect/effect_elect_lightening.bsprite", 4},
        {"2d/lv_elect/elect_capacitance.bsprite", 2},
        {"2d/lv_elect/dvdrom.bsprite", 3},
        {"2d/lv_underwater/fish.bsprite", 2},
    };
    for (const auto& s : sprites) {
        const test::LoadedSprite loaded = test::loadProjectSprite(s.file);
        ASSERT_FALSE(loaded.File.empty()) << s.file;
        EXPECT_EQ(checkSprite(loaded.Sprite), "") << s.file;
        // The tests below index animations up to anims - 1, so too few must end the test here.
        ASSERT_GE(loaded.Sprite.Anims.size(), s.anims) << s.file;
        for (std::size_t a = 0; a < s.anims; ++a)
            for (const SpriteRect& body : test::stepBodies(loaded.Sprite, a))
                EXPECT_TRUE(body.Right > body.Left && body.Bottom > body.Top) << s.file << " animation " << a;
    }
    // A stack's towers stand half a standing box's height less 4 apart.
    const test::LoadedSprite dvd = test::loadProjectSprite("2d/lv_elect/dvdrom.bsprite");
    ASSERT_GE(dvd.Sprite.Anims.size(), 3u);
    // Animation 2 is the standing one, and its first step's body serves as the tower's box.
    const SpriteRect& standing = dvd.Sprite.Frames[dvd.Sprite.Anims[2].AFrames[0].Frame].Rects[0];
    // A standing box 50 px high gives 50 / 2 - 4 = 21 and passes; one of 48 px gives 20 and fails.
    EXPECT_GT((standing.Bottom - standing.Top) / 2 - 4, 20) << "room between stacked towers";
    // y grows downwards from the position, so a bottom of 0 puts the tower's foot exactly on it.
    EXPECT_EQ(standing.Bottom, 0) << "a tower stands on its position";
}

TEST_F(CircuitBoardIIContent, TheTuningHoldsTheDiskTowersKeysAndHitPointsAndTheBankItsSounds)
{
    const test::ConfigTable elements = test::configTable("elect_elements_params()");
    // Ten keys in all and the ten below each looked up: together they show that the table holds
    // these and no others.
    EXPECT_EQ(elements.KeyCount, 10);
    for (const char* key : {"VENOM_G", "DISK_FLY_V_X", "JUMP_VELOCITY_PARAM", "JUMP_HEIGHT", "JUMP_INTERVAL_TIME",
                            "SHOOT_TIMES_BEFORE_JUMP", "JUMP_WAIT_STATE_TIME", "SHOOT_WAIT_STATE_TIME",
                            "DVDTOWER_ACTIVE_RANGE_X", "DVDTOWER_ACTIVE_RANGE_Y"})
        EXPECT_GT(elements.Numbers.at(key), 0.0) << key;
    EXPECT_GT(test::configTable("actor_maxhp()").Numbers.at("DVD_TOWER"), 0.0);
    // The result lists the sounds that are missing, so a failure names them.
    EXPECT_EQ(test::soundsMissingFrom({"elect_02"}, {"SFX/CRASH2", "SFX/ELECTRICBUZZ", "SFX/EXPLOSION", "SFX/GLASS3",
                                                     "SFX/SPLOCH"}),
              std::vector<std::string>());
}

TEST_F(CircuitBoardIIContent, TheLightningStandsAtZeroAndMinusThirtyDegrees)
{
    // A multiset ignores the order of the bolts but keeps duplicates: a second bolt at 0 degrees
    // would fail, where a set would hide it.
    std::multiset<int> angles;
    for (const ActorRecordFields* bolt : Level.of(CLASS_LIGHTENING))
        angles.insert((*bolt)[FIELD_LIGHTENING_ANGLE]);
    EXPECT_EQ(angles, (std::multiset<int>{-30, 0}));
}

TEST_F(CircuitBoardIIContent, TwoCapacitorsSetEachOtherOffAndTakeASpiderAndAFanWithThem)
{
    const std::vector<const ActorRecordFields*> caps = Level.of(CLASS_CAPACITOR);
    ASSERT_EQ(caps.size(), 2u);
    // An exact comparison of doubles works here because whole coordinates 300 px apart along one
    // axis give exactly 300.
    EXPECT_EQ(distance(*caps[0], *caps[1]), 300.0);
    // A negative range means unset and gives 400. Zero is taken as it stands and would reach
    // nobody.
    const auto blast = [](const ActorRecordFields& cap) {
        return cap[FIELD_DAMAGE_RANGE] < 0 ? DEFAULT_BLAST : cap[FIELD_DAMAGE_RANGE];
    };
    for (const ActorRecordFields* cap : caps) {
        // Checked for each capacitor with its own range, since either may be the first to blow.
        // With the range unset, 300 < 400 holds.
        EXPECT_LT(distance(*caps[0], *caps[1]), blast(*cap)) << "each reaches the other";
        EXPECT_EQ(Level.floorUnder(test::x(*cap), test::y(*cap)), FLOOR_Y) << "standing on the floor";
    }
    // The spider and the fan are victims from the start; bees join them below if they are near
    // enough.
    std::vector<const ActorRecordFields*> victims = {&test::only(Level, CLASS_SPIDER), &test::only(Level, CLASS_FAN)};
    // Takes bees up to 400 px right of the second capacitor by x alone. The real distance, height
    // included, is tested further down.
    for (const ActorRecordFields* bee : Level.of(CLASS_BEE))
        if (test::x(*bee) < test::x(*caps[1]) + DEFAULT_BLAST)
            victims.push_back(bee);
    // Two fixed victims and one bee: a second bee this near would fail as well as none.
    EXPECT_EQ(victims.size(), 3u) << "a bee by the capacitors";
    for (const ActorRecordFields* v : victims) {
        const ActorRecordFields& victim = *v;
        // One capacitor in reach is enough, because each blast sets off the other.
        bool reached = false;
        for (const ActorRecordFields* cap : caps)
            reached = reached || distance(*cap, victim) < blast(*cap);
        EXPECT_TRUE(reached) << "class " << victim[test::FIELD_CLASS_ID] << " is in a blast";
    }
}

TEST_F(CircuitBoardIIContent, ThreeTowersNameTheirManagerOfID5)
{
    const ActorRecordFields& manager = test::only(Level, CLASS_TOWER_MANAGER);
    EXPECT_EQ(manager[FIELD_ID], 5);
    EXPECT_GT(manager[FIELD_SHOOT_INTERVAL], 0);
    // The leap may go either way, so only the size of the offset counts.
    EXPECT_GE(std::abs(manager[FIELD_TARGET_OFFSET]), 2) << "the stack leaps";
    const std::vector<const ActorRecordFields*> towers = Level.of(CLASS_DVD_TOWER);
    ASSERT_EQ(towers.size(), 3u);
    for (const ActorRecordFields* t : towers)
        EXPECT_EQ((*t)[FIELD_ATTACH_ACTOR_ID], 5);
    // Searched from the manager's own y, so a result equal to that y means the ledge is right at
    // its position.
    const int ledge = Level.floorUnder(test::x(manager), test::y(manager));
    EXPECT_EQ(ledge, test::y(manager)) << "the stack stands on a ledge";
    // The landing place must have a floor at the same height, or the stack would leap off its
    // ledge.
    EXPECT_EQ(Level.floorUnder(test::x(manager) + manager[FIELD_TARGET_OFFSET], test::y(manager)), ledge)
        << "and leaps along it";
}

TEST_F(CircuitBoardIIContent, TheHeroWalksOneFloorToTheTankAtTheEndAndNoDiskPlatformIsPlaced)
{
    const ActorRecordFields& hero = test::only(Level, CLASS_HERO);
    const ActorRecordFields& tank = test::only(Level, CLASS_GOLDFISH_TANK);
    EXPECT_LT(test::x(hero), test::x(tank));
    // Looks down from y 700 every 20 px. A result other than 800 means a hole in the floor or
    // something standing in the last 100 px above it.
    for (int x = test::x(hero); x <= test::x(tank); x += 20)
        EXPECT_EQ(Level.floorUnder(x, FLOOR_Y - 100), FLOOR_Y) << "a floor at x " << x;
    for (const ActorRecordFields& a : Level.actors) {
        // Less or equal, because the tank itself is among the actors.
        EXPECT_LE(test::x(a), test::x(tank)) << "the tank comes last";
        EXPECT_NE(a[test::FIELD_CLASS_ID], CLASS_DISK_PLATFORM);
    }
    EXPECT_EQ(test::y(tank), FLOOR_Y);
}

TEST_F(CircuitBoardIIContent, BeesAndASnakesPerchHangOverTheFloorOnTheWay)
{
    const ActorRecordFields& hero = test::only(Level, CLASS_HERO);
    const ActorRecordFields& tank = test::only(Level, CLASS_GOLDFISH_TANK);
    std::vector<const ActorRecordFields*> hanging = Level.of(CLASS_BEE);
    EXPECT_GE(hanging.size(), 1u) << "bees";
    // The list is this test's own copy, so the perch can join the bees and share their checks.
    hanging.push_back(&test::only(Level, CLASS_SNAKE_PERCH));
    for (const ActorRecordFields* a : hanging) {
        EXPECT_GT(test::x(*a), test::x(hero));
        EXPECT_LT(test::x(*a), test::x(tank));
        // Strictly above y 700, which leaves more than 100 px between the position and the floor.
        EXPECT_LT(test::y(*a), FLOOR_Y - 100) << "above a hero's head";
        // The search starts at the actor's own height, so a ledge between it and the floor would
        // be found first and fail.
        EXPECT_EQ(Level.floorUnder(test::x(*a), test::y(*a)), FLOOR_Y) << "the floor below";
    }
}

} // namespace circuit_board_ii_content
