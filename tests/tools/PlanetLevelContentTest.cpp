// The green planet's level as the generator reads and writes it: its files
// are generated into their own folder, its floors lie above the height where
// a falling UFO is removed, and the companion meets what its world holds in
// order on its way from the hero's side to its door: the plank that flings
// it, the hook that carries it over the pit, the machine's beat on its own
// stretch of floor, the plant, the UFO, the shower's trigger. The companion's
// grab-back places lie just before those, on the floor.

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_ID;
using test::FIELD_POSX;
using test::FIELD_POSY;
using test::FIELD_LEFT_END;
using test::FIELD_RIGHT_END;
const int FIELD_SEESAW_ANGLE = 38;

using test::CLASS_HERO;
const int CLASS_WOFFEL = 80;
const int CLASS_MOVE_HOOK = 81;
const int CLASS_SEESAW = 84;
const int CLASS_WOFFEL_DOOR = 94;
const int CLASS_MACHINE = 95;
const int CLASS_PLANT = 96;
const int CLASS_UFO = 99;
const int CLASS_METEOR = 100;

using test::TRIGGER_BOSS;

// A falling UFO is removed at this height, a splinter of the plant at the
// next: the floors must lie above both.
const int UFO_REMOVED_Y = 900;
const int SPLINTER_CUT_Y = 1000;
// The companion's body box above its feet, and the hook's below its anchor
// (its sprite); the hook carries it this far right when its record gives 0.
const int WOFFEL_HEIGHT = 60;
const int WOFFEL_HALF_WIDTH = 30;
const int HOOK_HEIGHT = 110;
const int HOOK_DEFAULT_RIGHT = 400;
// The plank's box reaches this far above its anchor, its top 10 px lower;
// it turns about its middle.
const int PLANK_BOX_HEIGHT = 30;
const int PLANK_TOP_INSET = 10;
const double PLANK_HALF_LENGTH = 120.0;
// The machine rolls this far either side of its anchor when its record
// gives 0, its box reaching 94 px left and 80 px right of it; the UFO's box
// reaches 140 px below it.
const int MACHINE_DEFAULT_RANGE = 500;
const int MACHINE_BOX_LEFT = 94;
const int MACHINE_BOX_RIGHT = 80;
const int UFO_BOX_BELOW = 140;
// A grab-back place lies this close before the hazard it serves.
const int GRAB_BACK_BEFORE = 400;

using test::only;
using test::x;
using test::y;

// The companion's grab-back places, in table order.
std::vector<int> grabBackPlaces()
{
    const test::ConfigTable woffel = test::configTable("woffel_params()");
    std::vector<int> places;
    for (int n = 1; woffel.Numbers.count("WOFFEL_GRAB_BACK_X_" + std::to_string(n)); ++n)
        places.push_back(static_cast<int>(woffel.Numbers.at("WOFFEL_GRAB_BACK_X_" + std::to_string(n))));
    return places;
}

TEST(PlanetLevel, ItsFilesAreGeneratedIntoItsOwnFolder)
{
    const DataFiles& data = test::projectData();
    for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "planet_scenery.png"})
        EXPECT_EQ(data.count(std::string("level/tibbet/") + file), 1u) << file;
}

TEST(PlanetLevel, TheCompanionMeetsThePlankTheHookTheEnemiesAndTheShowerInOrderOnItsWayToTheDoor)
{
    const test::LevelRecipes level = test::loadLevelRecipes("tibbet");
    ASSERT_FALSE(level.ground.empty());
    for (const test::LevelBox& b : level.ground)
        EXPECT_LT(b.top, UFO_REMOVED_Y) << "a floor at " << b.left << ", " << b.top;

    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& woffel = only(level, CLASS_WOFFEL);
    const ActorRecordFields& seesaw = only(level, CLASS_SEESAW);
    const ActorRecordFields& hook = only(level, CLASS_MOVE_HOOK);
    const ActorRecordFields& machine = only(level, CLASS_MACHINE);
    const ActorRecordFields& plant = only(level, CLASS_PLANT);
    const ActorRecordFields& ufo = only(level, CLASS_UFO);
    const ActorRecordFields& meteor = only(level, CLASS_METEOR);
    const ActorRecordFields& door = only(level, CLASS_WOFFEL_DOOR);
    ASSERT_FALSE(::testing::Test::HasFailure());
    test::expectOnFloors(level, {CLASS_HERO, CLASS_WOFFEL, CLASS_MACHINE}, 20);
    test::expectOnFloors(level, {CLASS_PLANT, CLASS_WOFFEL_DOOR}, 0);
    EXPECT_EQ(level.actors.back()[test::FIELD_CLASS_ID], CLASS_WOFFEL_DOOR) << "the door is the last actor";

    // The companion starts beside the hero, on his floor, and everything
    // follows to its right in the order of its way, the door last.
    const int floor = level.floorUnder(x(hero), y(hero));
    EXPECT_EQ(level.floorUnder(x(woffel), y(woffel)), floor);
    EXPECT_GT(x(woffel), x(hero));
    EXPECT_LT(x(woffel) - x(hero), 200);
    const int order[] = {x(woffel), x(seesaw), x(hook), x(machine), x(plant), x(ufo), x(door)};
    for (size_t i = 1; i < sizeof order / sizeof order[0]; ++i)
        EXPECT_LT(order[i - 1], order[i]) << i;

    // The plank rests over the companion's floor tilted with its right end
    // up, its left end level with the floor, for the companion to walk up.
    EXPECT_EQ(level.floorUnder(x(seesaw), y(seesaw) - PLANK_BOX_HEIGHT), floor);
    EXPECT_LT(seesaw[FIELD_SEESAW_ANGLE], 0);
    const double tilt = std::abs(seesaw[FIELD_SEESAW_ANGLE]) * 3.14159265358979 / 180.0;
    const double lowEndTop = y(seesaw) - PLANK_BOX_HEIGHT + PLANK_TOP_INSET + PLANK_HALF_LENGTH * std::sin(tilt);
    EXPECT_NEAR(lowEndTop, floor, 1.0);

    // The hook hangs low enough for the walking companion to touch, at the
    // edge of a pit that reaches below the level's floors, and its loop
    // sets the companion down beyond the pit on the floor it walks on.
    EXPECT_LT(y(hook), floor);
    EXPECT_GT(y(hook) + HOOK_HEIGHT, floor - WOFFEL_HEIGHT);
    EXPECT_EQ(level.floorUnder(x(hook) - WOFFEL_HALF_WIDTH - 40, y(hook)), floor);
    const int range = hook[FIELD_RIGHT_END] == 0 ? HOOK_DEFAULT_RIGHT : hook[FIELD_RIGHT_END];
    EXPECT_EQ(level.floorUnder(x(hook) + range, y(hook)), floor);
    int pitCells = 0;
    for (int px = x(hook); px < x(hook) + range; px += 10)
        pitCells += level.floorUnder(px, 0) < 0 ? 1 : 0;
    EXPECT_GE(pitCells * 10, 2 * WOFFEL_HALF_WIDTH + 100) << "a pit the companion falls into";

    // The machine rolls 500 px either side on unbroken floor.
    EXPECT_EQ(machine[FIELD_LEFT_END], 0);
    EXPECT_EQ(machine[FIELD_RIGHT_END], 0);
    for (int px = x(machine) - MACHINE_DEFAULT_RANGE - MACHINE_BOX_LEFT;
         px <= x(machine) + MACHINE_DEFAULT_RANGE + MACHINE_BOX_RIGHT; px += 10)
        EXPECT_EQ(level.floorUnder(px, y(machine)), floor) << "no floor under the machine at " << px;

    // The plant stands on the companion's floor, above where its splinters
    // are cut off; the UFO flies over the floor, its box clear of it.
    EXPECT_EQ(level.floorUnder(x(plant), y(plant)), floor);
    EXPECT_LT(y(plant), SPLINTER_CUT_Y);
    EXPECT_LT(y(ufo) + UFO_BOX_BELOW, floor);
    EXPECT_EQ(level.floorUnder(x(ufo), y(ufo)), floor);

    // The boss trigger wakes the shower by its ID, standing on the floor
    // between the UFO and the door.
    // (The second trigger starts the cow's flight on the floor near the start,
    // the third holds the view low inside the left wall.)
    ASSERT_EQ(level.triggers.size(), 3u);
    EXPECT_EQ(level.triggers[1].type, 16777216) << "a flying cow";
    EXPECT_EQ(level.triggers[1].box.bottom, floor);
    const test::LevelTrigger& shower = level.triggers[0];
    EXPECT_EQ(shower.type, TRIGGER_BOSS);
    EXPECT_EQ(shower.bossId, meteor[FIELD_ID]);
    EXPECT_TRUE(std::regex_search(test::readContent("levels/tibbet/triggers.xml"),
                                  std::regex(R"re(<bossid data="\d+" [^>]*type="0")re")))
        << "a boss trigger of type 0";
    EXPECT_EQ(shower.box.bottom, floor);
    EXPECT_GT(shower.box.left, x(ufo));
    EXPECT_LT(shower.box.right, x(door));
}

TEST(PlanetLevel, TheGrabBackPlacesLieOnTheFloorJustBeforeTheHazardsAndTheCarryLevelsOutAboveIt)
{
    const test::LevelRecipes level = test::loadLevelRecipes("tibbet");
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const int floor = level.floorUnder(x(hero), y(hero));
    const test::ConfigTable woffel = test::configTable("woffel_params()");
    ASSERT_EQ(woffel.Numbers.count("WOFFEL_GRAB_RANGE_UP"), 1u);
    EXPECT_LT(woffel.Numbers.at("WOFFEL_GRAB_RANGE_UP"), floor - WOFFEL_HEIGHT) << "the hero is carried over the floor";
    EXPECT_GT(woffel.Numbers.at("WOFFEL_GRAB_RANGE_UP"), 0.0);

    // The pit's edge at the hook, the plant, the UFO and the shower's
    // trigger each have their place just before them, in that order.
    ASSERT_EQ(level.triggers.size(), 3u);
    const int hazards[] = {x(only(level, CLASS_MOVE_HOOK)), x(only(level, CLASS_PLANT)),
                           x(only(level, CLASS_UFO)), level.triggers[0].box.left};
    const std::vector<int> places = grabBackPlaces();
    ASSERT_EQ(places.size(), sizeof hazards / sizeof hazards[0]);
    for (size_t i = 0; i < places.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(places[i], hazards[i]);
        EXPECT_GE(places[i], hazards[i] - GRAB_BACK_BEFORE);
        if (i > 0) {
            EXPECT_GT(places[i], hazards[i - 1]) << "past the hazard before";
        }
        EXPECT_EQ(level.floorUnder(places[i], 0), floor) << "the hero is dropped over the floor";
    }
    // Nor does the machine roll over the place before the plant.
    const ActorRecordFields& machine = only(level, CLASS_MACHINE);
    EXPECT_GT(places[1], x(machine) + MACHINE_DEFAULT_RANGE + MACHINE_BOX_RIGHT + 100);
}

} // namespace
