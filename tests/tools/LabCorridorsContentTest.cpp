// The lab corridors' level as the generator reads and writes them: its files
// go into their own folder; the hero walks along his floor into the iron
// cage, which waits on the first point of a three-segment rail that no hero
// hangs from; the rail rises, crosses above a trench of volts, out of their
// reach, and comes down onto the far floor clear of them. The launcher's
// boss trigger holds the riders at the cage's long halt, its two position
// triggers stand on either side near enough for its balls to reach them
// before they fall, and it sits among the riders; the level's end lies on
// the far floor past the landing.

#include "contentgen/SpriteData.h"

#include "ActorMeasures.h"
#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_ID;
using test::FIELD_POSX;
using test::FIELD_POSY;
const int FIELD_FRAME_ID = 6;
using test::FIELD_BANDED_TRIGGERS;

using test::CLASS_HERO;
const int CLASS_IRON_CAGE = 78;
const int CLASS_VOLT = 79;
using test::CLASS_LAUNCHER;

using test::TRIGGER_LEVEL_END;
using test::TRIGGER_BOSS;
using test::TRIGGER_POSITION;

// Line types the hero takes hold of or follows with his hand.
const int HERO_LINE_TYPES[] = {4, 8, 16};
// The cage rests long before this segment, at the line point of that index.
const size_t LONG_HALT_POINT = 2;
using test::CAGE_FLOOR;
using test::HERO;
// ms after which a rain ball starts to fall.
const double BALL_FALL_DELAY = 500.0;

using test::only;
using test::x;
using test::y;

// Rectangle 0 or 1 of the first frame of the sprite's animation 0.
SpriteRect spriteRect(const char* path, size_t rect)
{
    const test::LoadedSprite s = test::loadProjectSprite(path);
    const bool has = !s.Sprite.Anims.empty() && !s.Sprite.Anims[0].AFrames.empty() &&
                     s.Sprite.Anims[0].AFrames[0].Frame < s.Sprite.Frames.size() &&
                     s.Sprite.Frames[s.Sprite.Anims[0].AFrames[0].Frame].Rects.size() > rect;
    EXPECT_TRUE(has) << path << " rectangle " << rect;
    return has ? s.Sprite.Frames[s.Sprite.Anims[0].AFrames[0].Frame].Rects[rect] : SpriteRect{0, 0, 0, 0};
}

test::LevelBox moved(const SpriteRect& r, int px, int py)
{
    return {r.Left + px, r.Top + py, r.Right + px, r.Bottom + py};
}

bool overlap(const test::LevelBox& a, const test::LevelBox& b)
{
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

const test::LevelTrigger* triggerWithId(const test::LevelRecipes& level, int id)
{
    for (const test::LevelTrigger& t : level.triggers)
        if (t.id == id)
            return &t;
    return nullptr;
}

using test::triggersOf;

const test::LevelLine& theRail(const test::LevelRecipes& level)
{
    EXPECT_EQ(level.lines.size(), 1u) << "one line: the cage's rail";
    static const test::LevelLine none = {0, {}};
    return level.lines.empty() ? none : level.lines[0];
}

TEST(LabCorridorsLevel, ItsFilesAreGeneratedIntoItsOwnFolder)
{
    const DataFiles& data = test::projectData();
    for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "lab_corridors.png"})
        EXPECT_EQ(data.count(std::string("level/lab_02/") + file), 1u) << file;
}

TEST(LabCorridorsLevel, TheHeroWalksIntoTheCageWhoseRailCrossesAboveTheVoltsOutOfReachAndLandsClearOfThem)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_02");
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& cage = only(level, CLASS_IRON_CAGE);
    const std::vector<const ActorRecordFields*> volts = level.of(CLASS_VOLT);
    const test::LevelLine& rail = theRail(level);
    const SpriteRect cageBox = spriteRect("2d/lv05/cage.bsprite", 0);
    const SpriteRect voltReach = spriteRect("2d/lv05/volt.bsprite", 1);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_GE(volts.size(), 2u);

    // A rail of three segments running right, none upright, of a type the
    // hero neither hangs from nor follows.
    ASSERT_EQ(rail.points.size(), 4u);
    for (int heroType : HERO_LINE_TYPES)
        EXPECT_NE(rail.type, heroType);
    for (size_t i = 1; i < rail.points.size(); ++i)
        EXPECT_GT(rail.points[i].X, rail.points[i - 1].X) << "segment " << i - 1;
    const PhysicsPoint& start = rail.points[0];
    const PhysicsPoint& up = rail.points[1];
    const PhysicsPoint& halt = rail.points[LONG_HALT_POINT];
    const PhysicsPoint& landing = rail.points.back();

    // The cage waits on the rail's first point, on the hero's floor to his
    // right, with unbroken floor between them: he walks into its box.
    EXPECT_EQ(x(cage), start.X);
    EXPECT_EQ(y(cage), start.Y);
    EXPECT_EQ(cage[FIELD_FRAME_ID], 0) << "the cage's only animation";
    const int floor = level.floorUnder(x(hero), y(hero));
    EXPECT_EQ(floor, start.Y);
    EXPECT_GT(x(cage), x(hero));
    for (int px = x(hero); px <= x(cage) + cageBox.Left; px += 10)
        EXPECT_EQ(level.floorUnder(px, y(hero)), floor) << "no floor at " << px;
    EXPECT_TRUE(overlap(moved(HERO, x(cage), floor), moved(cageBox, x(cage), y(cage)))) << "he meets its box";

    // The volts stand live on a lower floor under the rail's crossing,
    // where the hero cannot walk; riding, the cage and its riders stay
    // above their reach all the way across.
    EXPECT_EQ(up.Y, halt.Y) << "the crossing runs level";
    for (const ActorRecordFields* v : volts) {
        SCOPED_TRACE(x(*v));
        EXPECT_EQ((*v)[FIELD_FRAME_ID], 0) << "live";
        EXPECT_EQ(level.floorUnder(x(*v), y(*v)), y(*v)) << "on a floor";
        EXPECT_GT(y(*v), floor);
        EXPECT_GT(x(*v) + voltReach.Left, up.X);
        EXPECT_LT(x(*v) + voltReach.Right, halt.X + cageBox.Right);
        EXPECT_LT(up.Y + cageBox.Bottom, y(*v) + voltReach.Top) << "the cage passes out of its reach";
    }
    for (int px = up.X; px <= halt.X; px += 10)
        EXPECT_GT(level.floorUnder(px, floor - 1), floor) << "the trench at " << px;

    // It comes down onto the far floor, where its riders are let out clear
    // of every volt.
    EXPECT_EQ(level.floorUnder(landing.X, landing.Y), landing.Y);
    EXPECT_EQ(landing.Y, floor) << "the far floor is as high as the start";
    for (const ActorRecordFields* v : volts)
        EXPECT_GT(landing.X + HERO.Left, x(*v) + voltReach.Right) << "volt at " << x(*v);
}

TEST(LabCorridorsLevel, TheLaunchersTriggerHoldsTheRidersAtTheLongHaltAndItsTwoPointsAimAtThemWithinABallsFlight)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_02");
    const ActorRecordFields& launcher = only(level, CLASS_LAUNCHER);
    const test::LevelLine& rail = theRail(level);
    const SpriteRect cageBox = spriteRect("2d/lv05/cage.bsprite", 0);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_EQ(rail.points.size(), 4u);
    const PhysicsPoint& up = rail.points[1];
    const PhysicsPoint& halt = rail.points[LONG_HALT_POINT];

    // The boss trigger, of the walk-in kind, names the launcher and holds
    // the riders at the long halt, not before the crossing.
    const std::vector<const test::LevelTrigger*> bosses = triggersOf(level, TRIGGER_BOSS);
    ASSERT_EQ(bosses.size(), 1u);
    EXPECT_EQ(bosses[0]->bossId, launcher[FIELD_ID]);
    EXPECT_TRUE(std::regex_search(test::readContent("levels/lab_02/triggers.xml"),
                                  std::regex(R"re(<bossid data="\d+" [^>]*type="0")re")));
    const test::LevelBox rider = moved(HERO, halt.X, halt.Y - CAGE_FLOOR);
    EXPECT_TRUE(overlap(bosses[0]->box, rider));
    EXPECT_GT(bosses[0]->box.left, up.X);

    // Rain from two points: its two banded triggers are position triggers,
    // one on either side of it, each near enough for a ball flying at it to
    // reach it before it starts to fall.
    ASSERT_EQ(launcher[FIELD_BANDED_TRIGGERS], 2);
    ASSERT_EQ(launcher.size(), static_cast<size_t>(FIELD_BANDED_TRIGGERS + 1 + 2));
    const test::ConfigTable lab = test::configTable("lab_params()");
    ASSERT_EQ(lab.Numbers.count("LAUNCHER_BALL_SPEED"), 1u);
    const double flight = lab.Numbers.at("LAUNCHER_BALL_SPEED") * BALL_FALL_DELAY / 1000.0;
    int left = 0, right = 0;
    for (int i = 0; i < 2; ++i) {
        const test::LevelTrigger* point = triggerWithId(level, launcher[FIELD_BANDED_TRIGGERS + 1 + i]);
        ASSERT_TRUE(point) << "banded trigger " << i;
        EXPECT_EQ(point->type, TRIGGER_POSITION);
        const int cx = (point->box.left + point->box.right) / 2, cy = (point->box.top + point->box.bottom) / 2;
        EXPECT_LT(std::hypot(cx - x(launcher), cy - y(launcher)), flight) << "point " << i;
        EXPECT_LT(cy, y(launcher)) << "from above";
        (cx < x(launcher) ? left : right) += 1;
    }
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(triggersOf(level, TRIGGER_POSITION).size(), 2u);

    // It stands among the riders, in the halted cage.
    EXPECT_TRUE(moved(cageBox, halt.X, halt.Y).holds(x(launcher), y(launcher)));
    EXPECT_TRUE(rider.holds(x(launcher), y(launcher)));
}

TEST(LabCorridorsLevel, TheLevelEndsOnTheFarFloorPastTheCagesLanding)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_02");
    const test::LevelLine& rail = theRail(level);
    const SpriteRect cageBox = spriteRect("2d/lv05/cage.bsprite", 0);
    ASSERT_FALSE(::testing::Test::HasFailure());
    ASSERT_FALSE(rail.points.empty());
    const PhysicsPoint& landing = rail.points.back();

    const std::vector<const test::LevelTrigger*> ends = triggersOf(level, TRIGGER_LEVEL_END);
    ASSERT_EQ(ends.size(), 1u);
    const test::LevelBox& end = ends[0]->box;
    EXPECT_EQ(end.bottom, landing.Y) << "standing on the far floor";
    for (int px = landing.X; px <= end.right; px += 10)
        EXPECT_EQ(level.floorUnder(px, landing.Y), landing.Y) << "no floor at " << px;
    EXPECT_GT(end.left, landing.X + cageBox.Right) << "the riders walk to it once let out";
    EXPECT_FALSE(overlap(end, moved(cageBox, landing.X, landing.Y)));
}

} // namespace
