// The underwater world's two levels as the generator reads and writes them:
// their files are generated into their own folders, and the actors stand
// where their parts of the levels need them: on floors, the submarine in
// open water below the shore's edge, the vehicle exit over the far landing
// before the level's end, the rat's waiting spot past the shelf it is
// jumped on from, and what stops the ridden rat on its way.

#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

// Record fields, by their place in the level record.
using test::FIELD_CLASS_ID;
using test::FIELD_ID;
using test::FIELD_POSX;
using test::FIELD_POSY;
using test::FIELD_LEFT_END;
using test::FIELD_RIGHT_END;
const int FIELD_VALVE_MAX_CHARGE_COUNT = 46;

using test::CLASS_HERO;
const int CLASS_BALLOON = 32;
const int CLASS_MUSCLE_CAT = 33;
const int CLASS_SQUIRREL = 36;
const int CLASS_BIG_RAT = 37;
const int CLASS_SUBMARINE = 50;
const int CLASS_VALVE = 59;

using test::TRIGGER_LEVEL_END;
using test::TRIGGER_BOSS;
const int TRIGGER_VEHICLE_EXIT = 0x200000;

// The rat's ride and walk-out when its record gives 0.
const int RAT_DEFAULT_RIDE = 4500;
// An actor placed over a floor falls onto it from at most this high.
const int MOST_DROP = 20;

using test::LevelTrigger;
using Level = test::LevelRecipes;

Level loadLevel(const std::string& folder)
{
    return test::loadLevelRecipes(folder);
}

void expectOnFloors(const Level& level, std::initializer_list<int> classes)
{
    test::expectOnFloors(level, classes, MOST_DROP);
}

TEST(UnderwaterLevels, TheirFilesAreGeneratedIntoTheirOwnFolders)
{
    const DataFiles& data = test::projectData();
    for (const char* folder : {"underwater1", "underwater2"})
        for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "underwater_scenery.png"})
            EXPECT_EQ(data.count(std::string("level/") + folder + "/" + file), 1u) << folder << "/" << file;
}

TEST(UnderwaterLevels, TheSubmarineWaitsBelowTheShoreAndTheExitLiesOverTheFarLanding)
{
    const Level level = loadLevel("underwater1");
    ASSERT_EQ(level.of(CLASS_HERO).size(), 1u);
    ASSERT_EQ(level.of(CLASS_SUBMARINE).size(), 1u);
    ASSERT_EQ(level.of(CLASS_MUSCLE_CAT).size(), 1u);
    expectOnFloors(level, {CLASS_HERO, CLASS_MUSCLE_CAT, CLASS_VALVE});

    // The hero walks right off the shore and falls onto the submarine, in
    // the water below the shore's floor, a little past its edge.
    const ActorRecordFields& hero = *level.of(CLASS_HERO)[0];
    const ActorRecordFields& sub = *level.of(CLASS_SUBMARINE)[0];
    const int shore = level.floorUnder(hero[FIELD_POSX], hero[FIELD_POSY]);
    EXPECT_TRUE(level.inOpenWater(sub[FIELD_POSX], sub[FIELD_POSY]));
    EXPECT_GT(sub[FIELD_POSY], shore + 60);
    EXPECT_LT(sub[FIELD_POSY], shore + 250);
    EXPECT_EQ(level.floorUnder(sub[FIELD_POSX] - 300, shore), shore) << "the shore's edge is near";
    EXPECT_GT(level.floorUnder(sub[FIELD_POSX] - 100, shore), sub[FIELD_POSY]) << "past the shore's edge";

    // Two valves: one charging up to 5 s, one to the submarine's own limit.
    std::vector<int> counts;
    for (const ActorRecordFields* v : level.of(CLASS_VALVE))
        counts.push_back((*v)[FIELD_VALVE_MAX_CHARGE_COUNT]);
    std::sort(counts.begin(), counts.end());
    EXPECT_EQ(counts, (std::vector<int>{-1, 5}));

    // The vehicle exit stands on the far landing, right of the submarine,
    // and the level's end beyond it with the cat between them; last the view
    // held low by the start.
    ASSERT_EQ(level.triggers.size(), 3u);
    const LevelTrigger& exit = level.triggers[0];
    const LevelTrigger& end = level.triggers[1];
    EXPECT_EQ(exit.type, TRIGGER_VEHICLE_EXIT);
    EXPECT_EQ(end.type, TRIGGER_LEVEL_END);
    const int landing = level.floorUnder((exit.box.left + exit.box.right) / 2, exit.box.top);
    EXPECT_EQ(landing, exit.box.bottom) << "the exit stands on the landing's floor";
    EXPECT_EQ(level.floorUnder(exit.box.left + 1, exit.box.top), landing);
    EXPECT_GT(exit.box.left, sub[FIELD_POSX] + 2000);
    EXPECT_GE(end.box.left, exit.box.right);
    const ActorRecordFields& cat = *level.of(CLASS_MUSCLE_CAT)[0];
    EXPECT_TRUE(cat[FIELD_POSX] > exit.box.right && cat[FIELD_POSX] < end.box.left);
    EXPECT_EQ(level.floorUnder(cat[FIELD_POSX], cat[FIELD_POSY]), landing);
}

TEST(UnderwaterLevels, TheRatComesOutUnderTheShelfAndRunsLeftIntoABalloonAndASquirrel)
{
    const Level level = loadLevel("underwater2");
    ASSERT_EQ(level.of(CLASS_HERO).size(), 1u);
    ASSERT_EQ(level.of(CLASS_BIG_RAT).size(), 1u);
    ASSERT_EQ(level.of(CLASS_BALLOON).size(), 1u);
    ASSERT_EQ(level.of(CLASS_SQUIRREL).size(), 2u);
    ASSERT_EQ(level.of(CLASS_MUSCLE_CAT).size(), 1u);
    expectOnFloors(level, {CLASS_HERO, CLASS_BIG_RAT, CLASS_SQUIRREL, CLASS_MUSCLE_CAT});

    // The boss trigger names the rat, and lies on the shelf between the
    // hero's start and the shelf's left edge; last the view held low by the
    // start.
    const ActorRecordFields& hero = *level.of(CLASS_HERO)[0];
    const ActorRecordFields& rat = *level.of(CLASS_BIG_RAT)[0];
    ASSERT_EQ(level.triggers.size(), 3u);
    const LevelTrigger& door = level.triggers[0];
    EXPECT_EQ(door.type, TRIGGER_BOSS);
    EXPECT_EQ(door.bossId, rat[FIELD_ID]);
    const int shelf = level.floorUnder(hero[FIELD_POSX], hero[FIELD_POSY]);
    const int seaFloor = level.floorUnder(rat[FIELD_POSX], rat[FIELD_POSY]);
    EXPECT_GT(seaFloor, shelf + 120) << "the hero drops onto the rat from the shelf";
    EXPECT_EQ(door.box.bottom, shelf);
    EXPECT_LT(door.box.right, hero[FIELD_POSX]);
    int shelfEdge = hero[FIELD_POSX];
    while (level.floorUnder(shelfEdge - 1, shelf) == shelf)
        --shelfEdge;
    EXPECT_GT(door.box.left, shelfEdge);
    EXPECT_EQ(level.floorUnder(rat[FIELD_POSX], shelf), shelf) << "the den lies under the shelf";

    // Walked out, the rat waits in the open just past the shelf's edge.
    const int waits = rat[FIELD_POSX] - (rat[FIELD_RIGHT_END] == 0 ? 500 : rat[FIELD_RIGHT_END]);
    EXPECT_LT(waits, shelfEdge - 40);
    EXPECT_GT(waits, shelfEdge - 200);
    EXPECT_EQ(level.floorUnder(waits, shelf), seaFloor);

    // Ridden, it runs 4500 px left, into the balloon first, then a squirrel;
    // the other squirrel and the cat lie further on, and the level's end
    // against the left wall.
    EXPECT_EQ(rat[FIELD_LEFT_END], 0);
    const int rideEnd = rat[FIELD_POSX] - RAT_DEFAULT_RIDE;
    const ActorRecordFields& balloon = *level.of(CLASS_BALLOON)[0];
    std::vector<int> squirrels;
    for (const ActorRecordFields* s : level.of(CLASS_SQUIRREL))
        squirrels.push_back((*s)[FIELD_POSX]);
    std::sort(squirrels.begin(), squirrels.end());
    const int cat = (*level.of(CLASS_MUSCLE_CAT)[0])[FIELD_POSX];
    EXPECT_LT(balloon[FIELD_POSX], waits - 300);
    EXPECT_LT(squirrels[1], balloon[FIELD_POSX] - 300);
    EXPECT_GT(squirrels[1], rideEnd);
    EXPECT_LT(squirrels[0], squirrels[1] - 300);
    EXPECT_LT(cat, squirrels[0] - 300);
    // The balloon circles low enough over the floor for the rat to run into it.
    EXPECT_GT(balloon[FIELD_POSY], seaFloor - 120);
    EXPECT_LT(balloon[FIELD_POSY], seaFloor);
    const LevelTrigger& end = level.triggers[1];
    EXPECT_EQ(end.type, TRIGGER_LEVEL_END);
    EXPECT_LT(end.box.right, cat);
    EXPECT_EQ(end.box.bottom, seaFloor);
}

} // namespace
