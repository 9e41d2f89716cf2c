// The queen's hive as the generator reads and writes it: its files are
// generated into their own folder; the maggot lies on a shelf clear of it,
// above a floor its blobs land on, level with the hero's start on a ledge
// far enough away to be shot from afar, with the waiting roof platform and
// the wall beyond it; it is banded to the camera locker of the queen's arena alone, which holds the
// queen and her platforms in view; the queen stands clear of the floor and
// her platforms circle her both ways on true circles. Before the maggot a
// ring of six drifting platforms crosses a bottomless pit, brought in by
// boss triggers at its edge and holding the view with two blockers.

#include "ConfigTables.h"
#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <regex>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

using test::FIELD_ID;
using test::FIELD_POSX;
using test::FIELD_POSY;
using test::FIELD_FLAGS;
const int FIELD_LUCENCYWALL_WIDTH = 28;
const int FIELD_LUCENCYWALL_HEIGHT = 29;
const int FIELD_CENTER_X = 30;
const int FIELD_CENTER_Y = 31;
const int FIELD_VELOCITY = 32;
const int FIELD_ACCELERATION = 33;
const int FIELD_CLOCKWISE = 34;
const int FIELD_SLIDE_PLATFORM_ACTIVATE = 45;
const int FIELD_MAGGOT_PLATFORM_PREVIOUS = 26;
const int FIELD_MAGGOT_PLATFORM_BACK = 27;
using test::FIELD_BANDED_TRIGGERS;

using test::CLASS_HERO;
const int CLASS_MAGGOT = 68;
const int CLASS_MAGGOT_PLATFORM = 69;
const int CLASS_VULNUS = 70;
const int CLASS_QUEEN = 72;
const int CLASS_QUEEN_PLATFORM = 73;
const int CLASS_LUCENCY_WALL = 101;
const int CLASS_SLIDE_PLATFORM = 102;
const int CLASS_ELECT_DISK = 142;

const int TRIGGER_CAMERA_LOCK = 0x200;
using test::TRIGGER_BOSS;
using test::BOX_TYPE_GROUND;

// An actor's body in the level: a circle this far above its position.
const double BODY_RADIUS = 20.0;
const double BODY_RISE = 12.0;
// The world's view is this wide; a locker holds it in a window that wide
// from the trigger's centre line.
const int WORLD_VIEW_WIDTH = 1080;
// The queen's body box about her feet, a circling pad's about its centre.
const int QUEEN_HALF_WIDTH = 110;
const int PAD_HALF_WIDTH = 60;
const int PAD_HALF_HEIGHT = 20;
// The blobs fall at least this far to the floor, so that a throw fans out.
const int LEAST_BLOB_FALL = 150;
// The maggot's body reaches this far either side of its position, the roof
// platform's this far either side of its anchor.
const int MAGGOT_HALF_WIDTH = 84;
const int ROOF_HALF_WIDTH = 100;

struct Trigger
{
    int type;
    int id;
    test::LevelBox box;
    std::string body;
};

std::vector<Trigger> triggers()
{
    const std::string xml = test::readContent("levels/thorn_02/triggers.xml");
    const std::regex trigger(
        R"re(<Trigger Type="(\d+)">\s*<Box data="(\d+),(\d+),(\d+),(\d+)" id="(\d+)"/>[\s\S]*?</Trigger>)re");
    std::vector<Trigger> found;
    for (std::sregex_iterator t(xml.begin(), xml.end(), trigger), end; t != end; ++t) {
        const std::smatch& m = *t;
        found.push_back({std::stoi(m[1]), std::stoi(m[6]),
                         {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])}, m[0]});
    }
    return found;
}

const Trigger* triggerOf(const std::vector<Trigger>& all, int type)
{
    const auto t = std::find_if(all.begin(), all.end(), [type](const Trigger& x) { return x.type == type; });
    return t == all.end() ? nullptr : &*t;
}

struct GroundBox
{
    int type;
    test::LevelBox box;
};

std::vector<GroundBox> groundBoxes()
{
    PhysicsMapData map;
    std::string error;
    EXPECT_TRUE(parsePhysicsRecipe(test::readContent("levels/thorn_02/physics.txt"), "physics.txt", map, error))
        << error;
    std::vector<GroundBox> boxes;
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

// The top of the first box of plain ground under (x, y), or -1.
int plainGroundUnder(const std::vector<GroundBox>& boxes, int x, int y)
{
    int best = -1;
    for (const GroundBox& g : boxes)
        if ((g.type & BOX_TYPE_GROUND) && x > g.box.left && x < g.box.right && g.box.top >= y &&
            (best < 0 || g.box.top < best))
            best = g.box.top;
    return best;
}

// Whether an actor's body at (x, y) touches or overlaps a box.
bool bodyTouches(const test::LevelBox& b, int x, int y)
{
    const double cx = x, cy = y - BODY_RISE;
    const double nx = std::clamp(cx, static_cast<double>(b.left), static_cast<double>(b.right));
    const double ny = std::clamp(cy, static_cast<double>(b.top), static_cast<double>(b.bottom));
    return (nx - cx) * (nx - cx) + (ny - cy) * (ny - cy) <= BODY_RADIUS * BODY_RADIUS;
}

using test::only;
using test::x;
using test::y;

TEST(ThornLevel, ItsFilesAreGeneratedIntoItsOwnFolder)
{
    const DataFiles& data = test::projectData();
    for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "hive_scenery.png"})
        EXPECT_EQ(data.count(std::string("level/thorn_02/") + file), 1u) << file;
}

TEST(ThornLevel, TheMaggotLiesClearOfItsShelfLevelWithTheHerosLedgeFarAwayOverTheFloorItsBlobsLandOn)
{
    const test::LevelRecipes level = test::loadLevelRecipes("thorn_02");
    const std::vector<GroundBox> boxes = groundBoxes();
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& maggot = only(level, CLASS_MAGGOT);
    const ActorRecordFields& queen = only(level, CLASS_QUEEN);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // Its first touch of the geometry would make it fall for good, and the
    // queen's hers: both lie just over what they stand on.
    for (const ActorRecordFields* a : {&maggot, &queen}) {
        SCOPED_TRACE((*a)[0]);
        for (const GroundBox& g : boxes)
            EXPECT_FALSE(bodyTouches(g.box, x(*a), y(*a))) << "touches the box at " << g.box.left << ", " << g.box.top;
        const int under = level.floorUnder(x(*a), y(*a));
        EXPECT_GT(under, y(*a));
        EXPECT_LE(under - y(*a), 12);
    }

    // The hero starts on a ledge level with it, for straight shots, its
    // shelf's height; its blobs leave from its place and fall through its
    // shelf, which is no plain ground, to the floor far below, fanning out
    // on their way.
    const int ledge = level.floorUnder(x(hero), y(hero));
    const int shelf = level.floorUnder(x(maggot), y(maggot));
    EXPECT_EQ(ledge, shelf);
    const int floor = plainGroundUnder(boxes, x(maggot), y(maggot));
    EXPECT_EQ(floor, level.floorUnder(x(maggot), shelf + 1)) << "the floor under the shelf";
    EXPECT_GE(floor - y(maggot), LEAST_BLOB_FALL);
    // Past the pit the ledge goes on; between its end and the maggot the
    // floor lies open for the blobs, and the hero gets down to it.
    int ledgeEnd = x(hero);
    while (level.floorUnder(ledgeEnd, y(hero)) == ledge)
        ++ledgeEnd;
    while (level.floorUnder(ledgeEnd, y(hero)) != ledge && ledgeEnd < x(maggot))
        ++ledgeEnd;
    while (level.floorUnder(ledgeEnd, y(hero)) == ledge)
        ++ledgeEnd;
    EXPECT_EQ(level.floorUnder(ledgeEnd + 1, y(hero)), floor);
    EXPECT_LT(ledgeEnd, x(maggot) - MAGGOT_HALF_WIDTH - 150);

    // The hero starts far enough left for his shots to make it throw, and
    // it faces him.
    const double range = test::configTable("maggot_params()").Numbers["MAGGOT_ATTACK_RANGE"];
    EXPECT_GT(range, 0.0);
    EXPECT_LT(x(hero), x(maggot) - range);
    EXPECT_EQ(maggot[FIELD_FLAGS] & 1, 0) << "facing left";
}

TEST(ThornLevel, BeyondTheMaggotTheRoofPlatformWaitsOnItsShelfAndTheWallBarsTheFloorBeforeTheWounds)
{
    const test::LevelRecipes level = test::loadLevelRecipes("thorn_02");
    const ActorRecordFields& maggot = only(level, CLASS_MAGGOT);
    const ActorRecordFields& wall = only(level, CLASS_LUCENCY_WALL);
    const ActorRecordFields& slide = only(level, CLASS_SLIDE_PLATFORM);
    const std::vector<const ActorRecordFields*> wounds = level.of(CLASS_VULNUS);
    const std::vector<Trigger> all = triggers();
    const Trigger* locker = triggerOf(all, TRIGGER_CAMERA_LOCK);
    ASSERT_TRUE(locker);
    ASSERT_EQ(wounds.size(), 2u);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const int floor = level.floorUnder(x(wall), y(wall));

    // The wall stands on the floor right of the maggot, higher than a jump.
    EXPECT_GT(x(wall), x(maggot));
    EXPECT_EQ(y(wall) + wall[FIELD_LUCENCYWALL_HEIGHT] / 2, floor);
    EXPECT_GE(wall[FIELD_LUCENCYWALL_HEIGHT], 300);
    EXPECT_GT(wall[FIELD_LUCENCYWALL_WIDTH], 0);

    // The roof platform stands on the shelf behind the maggot, clear of
    // its body, switched off until the maggot's death raises it; the wounds
    // hang over the floor beyond the wall, short of the arena.
    EXPECT_GT(x(slide) - ROOF_HALF_WIDTH, x(maggot) + MAGGOT_HALF_WIDTH);
    EXPECT_LT(x(slide), x(wall));
    EXPECT_EQ(level.floorUnder(x(slide), y(slide) - 1), y(slide));
    EXPECT_EQ(level.floorUnder(x(slide) + ROOF_HALF_WIDTH - 1, y(slide) - 1), y(slide)) << "wholly on it";
    EXPECT_EQ(slide[FIELD_SLIDE_PLATFORM_ACTIVATE], 0);
    for (const ActorRecordFields* wound : wounds) {
        EXPECT_GT(x(*wound), x(wall));
        EXPECT_LT(x(*wound), locker->box.left);
        EXPECT_LT(y(*wound), floor - 100) << "its blobs fall onto the floor";
        EXPECT_EQ(level.floorUnder(x(*wound), y(*wound)), floor);
    }
}

TEST(ThornLevel, TheMaggotIsBandedToTheArenasLockerAloneWhichHoldsTheQueenAndHerPlatformsInView)
{
    const test::LevelRecipes level = test::loadLevelRecipes("thorn_02");
    const ActorRecordFields& maggot = only(level, CLASS_MAGGOT);
    const ActorRecordFields& queen = only(level, CLASS_QUEEN);
    const std::vector<Trigger> all = triggers();
    ASSERT_EQ(all.size(), 11u) << "the arena's two first, then the ring's eight, then the start's";
    const Trigger* locker = triggerOf(all, TRIGGER_CAMERA_LOCK);
    const Trigger* boss = triggerOf(all, TRIGGER_BOSS);
    ASSERT_TRUE(locker && boss);
    ASSERT_FALSE(::testing::Test::HasFailure());

    // Its death switches its banded triggers: boss triggers off, the others
    // on. Banded to the locker only, it leaves the queen's boss trigger on.
    ASSERT_EQ(maggot[FIELD_BANDED_TRIGGERS], 1);
    EXPECT_EQ(maggot[FIELD_BANDED_TRIGGERS + 1], locker->id);
    EXPECT_NE(locker->id, boss->id);
    EXPECT_TRUE(std::regex_search(locker->body, std::regex(R"re(<lock dir="left" type="locker"/>)re")))
        << "a locker holding the view right of its centre line";
    EXPECT_TRUE(std::regex_search(boss->body, std::regex(R"re(<bossid data="\d+" [^>]*type="0")re")))
        << "a boss trigger that activates";
    EXPECT_EQ(std::stoi(std::regex_replace(boss->body, std::regex(R"re([\s\S]*<bossid data="(\d+)"[\s\S]*)re"),
                                           "$1")),
              queen[FIELD_ID]);

    // The locked window, one view wide from the locker's centre line, holds
    // the boss trigger, the queen and every platform's whole circle; the
    // maggot lies left of it.
    const int windowLeft = (locker->box.left + locker->box.right) / 2;
    const int windowRight = windowLeft + WORLD_VIEW_WIDTH;
    EXPECT_LT(x(maggot), locker->box.left);
    EXPECT_GE(boss->box.left, windowLeft);
    EXPECT_GE(x(queen) - QUEEN_HALF_WIDTH, windowLeft);
    EXPECT_LE(x(queen) + QUEEN_HALF_WIDTH, windowRight);
    for (const ActorRecordFields* p : level.of(CLASS_QUEEN_PLATFORM)) {
        const double r = std::hypot(x(*p) - (*p)[FIELD_CENTER_X], y(*p) - (*p)[FIELD_CENTER_Y]);
        EXPECT_GE((*p)[FIELD_CENTER_X] - r - PAD_HALF_WIDTH, windowLeft) << (*p)[FIELD_ID];
        EXPECT_LE((*p)[FIELD_CENTER_X] + r + PAD_HALF_WIDTH, windowRight) << (*p)[FIELD_ID];
    }
}

TEST(ThornLevel, BeforeTheMaggotARingOfSixPlatformsCrossesAPitBroughtInAtItsEdge)
{
    const test::LevelRecipes level = test::loadLevelRecipes("thorn_02");
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& maggot = only(level, CLASS_MAGGOT);
    std::vector<const ActorRecordFields*> ring = level.of(CLASS_MAGGOT_PLATFORM);
    ASSERT_EQ(ring.size(), 6u);
    std::sort(ring.begin(), ring.end(), [](const ActorRecordFields* a, const ActorRecordFields* b) { return x(*a) < x(*b); });
    const ActorRecordFields& head = *ring[0];
    const double distance = test::configTable("maggot_platform_params()").Numbers["MAGGOT_PLATFORM_DISTANCE_X"];
    const int ledge = level.floorUnder(x(hero), y(hero));

    // The pit: open to the level's bottom between the hero's start and the
    // maggot, the head's pad over it.
    int pitLeft = x(hero);
    while (level.floorUnder(pitLeft, y(hero)) == ledge)
        ++pitLeft;
    int pitRight = pitLeft;
    while (level.floorUnder(pitRight, y(hero)) < 0)
        ++pitRight;
    EXPECT_GT(pitRight - pitLeft, 400) << "too wide to jump";
    EXPECT_LT(pitRight, x(maggot));
    EXPECT_GT(x(head), pitLeft);
    EXPECT_LT(x(head), pitRight);

    // Each reappears right of the one left of it (the head after the last)
    // and keeps sinking while the one right of it is high; one ring, evenly
    // spaced at the distance of reappearance, longer than the view and its
    // margins so that they come back out of sight.
    for (size_t i = 0; i < ring.size(); ++i) {
        const ActorRecordFields& p = *ring[i];
        SCOPED_TRACE(p[FIELD_ID]);
        EXPECT_EQ(p[FIELD_MAGGOT_PLATFORM_PREVIOUS], (*ring[(i + ring.size() - 1) % ring.size()])[FIELD_ID]);
        EXPECT_EQ(p[FIELD_MAGGOT_PLATFORM_BACK], (*ring[(i + 1) % ring.size()])[FIELD_ID]);
        EXPECT_EQ(x(p) - x(head), static_cast<int>(distance) * static_cast<int>(i));
        // Their pads' tops (24 px over the position) a step down from the ledge.
        EXPECT_EQ(y(p), y(head));
        EXPECT_GT(y(p) - 24, ledge);
        EXPECT_LT(y(p) - 24, ledge + 60);
    }
    EXPECT_GT(distance * ring.size(), WORLD_VIEW_WIDTH + 2 * 200 + 3 * 60);

    // A boss trigger for each, at the pit's left edge, on the hero's way.
    const std::vector<Trigger> all = triggers();
    std::vector<int> brought;
    for (const Trigger& t : all) {
        if (t.type != TRIGGER_BOSS || t.id == 2)
            continue;
        brought.push_back(std::stoi(std::regex_replace(t.body, std::regex(R"re([\s\S]*<bossid data="(\d+)"[\s\S]*)re"),
                                                       "$1")));
        EXPECT_GT(t.box.left, x(hero));
        EXPECT_LE(t.box.right, pitLeft);
        EXPECT_LE(t.box.top, y(hero));
        EXPECT_GE(t.box.bottom, y(hero));
    }
    std::vector<int> ids;
    for (const ActorRecordFields* p : ring)
        ids.push_back((*p)[FIELD_ID]);
    std::sort(brought.begin(), brought.end());
    EXPECT_EQ(brought, ids);

    // Banded to every platform: a blocker below the view over the pit and
    // one at the wall, off while the ring is out of play.
    const Trigger* below = nullptr;
    const Trigger* right = nullptr;
    for (const Trigger& t : all) {
        if (std::regex_search(t.body, std::regex(R"re(<lock dir="down" type="blocker"/>)re")))
            below = &t;
        if (std::regex_search(t.body, std::regex(R"re(<lock dir="right" type="blocker"/>)re")))
            right = &t;
    }
    ASSERT_TRUE(below && right);
    EXPECT_LE(below->box.left, pitLeft);
    EXPECT_GE(below->box.right, pitRight);
    EXPECT_GT((below->box.top + below->box.bottom) / 2, y(hero) + 200) << "the hero's ledge stays in view";
    EXPECT_GE((right->box.left + right->box.right) / 2, x(maggot) + MAGGOT_HALF_WIDTH) << "the maggot stays in view";
    for (const ActorRecordFields* p : ring) {
        ASSERT_EQ((*p)[FIELD_BANDED_TRIGGERS], 2);
        EXPECT_EQ((*p)[FIELD_BANDED_TRIGGERS + 1], below->id);
        EXPECT_EQ((*p)[FIELD_BANDED_TRIGGERS + 2], right->id);
    }
}

TEST(ThornLevel, TheQueensThreePlatformsCircleHerBothWaysOnTrueCirclesAboveTheFloor)
{
    const test::LevelRecipes level = test::loadLevelRecipes("thorn_02");
    const ActorRecordFields& queen = only(level, CLASS_QUEEN);
    const std::vector<const ActorRecordFields*> platforms = level.of(CLASS_QUEEN_PLATFORM);
    ASSERT_EQ(platforms.size(), 3u);
    EXPECT_TRUE(level.of(CLASS_ELECT_DISK).empty()) << "no disk in play from the start";
    const int floor = level.floorUnder(x(queen), y(queen));

    int clockwise = 0;
    std::vector<double> radii;
    for (const ActorRecordFields* p : platforms) {
        const ActorRecordFields& a = *p;
        SCOPED_TRACE(a[FIELD_ID]);
        const int dx = x(a) - a[FIELD_CENTER_X], dy = y(a) - a[FIELD_CENTER_Y];
        const double r = std::hypot(dx, dy);
        // A radius of 0 would stand still; a = v * v / r keeps it on its
        // circle, exactly.
        ASSERT_GT(r, 0.0);
        EXPECT_GT(a[FIELD_VELOCITY], 0);
        EXPECT_DOUBLE_EQ(a[FIELD_ACCELERATION] * r,
                         static_cast<double>(a[FIELD_VELOCITY]) * static_cast<double>(a[FIELD_VELOCITY]));
        clockwise += a[FIELD_CLOCKWISE] != 0 ? 1 : 0;
        radii.push_back(r);
        // About the queen's body, clear of the floor all the way round.
        EXPECT_LT(std::abs(a[FIELD_CENTER_X] - x(queen)), QUEEN_HALF_WIDTH);
        EXPECT_LT(a[FIELD_CENTER_Y], y(queen));
        EXPECT_GT(a[FIELD_CENTER_Y], y(queen) - 250);
        EXPECT_LT(a[FIELD_CENTER_Y] + r + PAD_HALF_HEIGHT, floor);
        EXPECT_GT(a[FIELD_CENTER_Y] - r - PAD_HALF_HEIGHT, 0);
    }
    EXPECT_GT(clockwise, 0);
    EXPECT_LT(clockwise, 3) << "both ways";
    std::sort(radii.begin(), radii.end());
    EXPECT_TRUE(std::adjacent_find(radii.begin(), radii.end()) == radii.end()) << "each on a circle of its own";
}

} // namespace
