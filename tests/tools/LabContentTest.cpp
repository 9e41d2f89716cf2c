// The lab's level as the generator reads and writes it: its files go into
// their own folder; the hero starts on a floor that runs unbroken to the
// level's end, and the bottle monkey's walkway is a line no hero takes hold
// of, above that floor, short of the level's end.

#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_POSX;
using test::FIELD_POSY;

using test::CLASS_HERO;
using test::TRIGGER_LEVEL_END;
const int HALL_FLOOR_Y = 600;

using test::triggersOf;

TEST(LabLevel, ItsFilesAreGeneratedIntoItsOwnFolder)
{
    const DataFiles& data = test::projectData();
    for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "lab_halls.png"})
        EXPECT_EQ(data.count(std::string("level/lab_01/") + file), 1u) << file;
}

TEST(LabLevel, TheHeroWalksOneFloorToTheLevelsEndBeneathTheWalkway)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_01");
    const std::vector<const ActorRecordFields*> heroes = level.of(CLASS_HERO);
    ASSERT_EQ(heroes.size(), 1u);
    const int startX = (*heroes[0])[FIELD_POSX];
    EXPECT_EQ(level.floorUnder(startX, (*heroes[0])[FIELD_POSY]), HALL_FLOOR_Y);

    const std::vector<const test::LevelTrigger*> ends = triggersOf(level, TRIGGER_LEVEL_END);
    ASSERT_EQ(ends.size(), 1u);
    const test::LevelBox& end = ends[0]->box;
    EXPECT_EQ(end.bottom, HALL_FLOOR_Y) << "standing on the floor";
    for (int px = startX; px <= end.right; px += 10)
        ASSERT_EQ(level.floorUnder(px, HALL_FLOOR_Y - 1), HALL_FLOOR_Y) << "no floor at " << px;

    // One walkway, of type 1: heroes neither hang from it nor follow it.
    ASSERT_EQ(level.lines.size(), 1u);
    const test::LevelLine& walkway = level.lines[0];
    EXPECT_EQ(walkway.type, 1);
    ASSERT_GE(walkway.points.size(), 2u);
    for (const PhysicsPoint& p : walkway.points) {
        EXPECT_LT(p.Y, HALL_FLOOR_Y) << "above the floor, for bottles to break on";
        EXPECT_GT(p.X, startX);
        EXPECT_LT(p.X, end.left) << "the monkey leaves before the level's end";
    }
}

} // namespace
