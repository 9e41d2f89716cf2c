// The lab core's level as the generator reads and writes it: its files are
// generated into their own folder; the hero starts within a lash of the
// stair switch that re-arms the single launcher, whose launch point hangs
// over the egg cock's left end so that its ball drops through the cock held
// there; both boss triggers wake their actors around the hero's start; the
// cock glides on a line its take-off reaches; its banded transfer waits out
// of reach and leads over the bulkhead into the fly chicken's hall.
// (The hero's reach and the bodies are measured in the game and its sprites.)

#include "LevelRecipes.h"
#include "ProjectSprites.h"

#include <gtest/gtest.h>

#include <algorithm>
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
using test::FIELD_ATTACH_ACTOR_ID;
using test::FIELD_BANDED_TRIGGERS;

using test::CLASS_HERO;
const int CLASS_STAIR_SWITCH = 82;
using test::CLASS_LAUNCHER;
const int CLASS_EGG_COCK = 97;
const int CLASS_FLY_CHICKEN = 98;

const int TRIGGER_TRANSFER = 0x20000;
using test::TRIGGER_BOSS;
using test::TRIGGER_POSITION;
const int GROUND = 2;
const int SOLID = 16;
// The line kind the heroes ignore.
const int LINE_UNHEEDED = 1;

// The hero's lash reaches this far ahead of him, and no higher than this
// above the floor; the switch's body is this tall.
const int LASH_REACH = 200;
const int LASH_HIGHEST = 150;
const int SWITCH_HEIGHT = 56;
// The cock's body (its sprite): from 100 px behind to 70 px ahead of its
// feet, 210 px tall; its take-off lifts its feet 110 to 140 px off the floor.
const int COCK_BACK = 100;
const int COCK_FRONT = 70;
const int COCK_HEIGHT = 210;
const int TAKE_OFF_LOW = 110;
const int TAKE_OFF_HIGH = 140;

using test::only;

std::vector<int> bandedTriggers(const ActorRecordFields& a)
{
    std::vector<int> ids;
    for (int i = 0; i < a[FIELD_BANDED_TRIGGERS] && FIELD_BANDED_TRIGGERS + 1 + i < static_cast<int>(a.size()); ++i)
        ids.push_back(a[FIELD_BANDED_TRIGGERS + 1 + i]);
    return ids;
}

// The triggers by their id attribute, in file order.
std::vector<int> triggerIds()
{
    const std::string xml = test::readContent("levels/lab_03/triggers.xml");
    const std::regex id(R"re(<Box data="[\d,]+" id="(\d+)")re");
    std::vector<int> ids;
    for (std::sregex_iterator m(xml.begin(), xml.end(), id), end; m != end; ++m)
        ids.push_back(std::stoi((*m)[1]));
    return ids;
}

const test::LevelTrigger* triggerById(const test::LevelRecipes& level, int id)
{
    const std::vector<int> ids = triggerIds();
    for (size_t i = 0; i < ids.size() && i < level.triggers.size(); ++i)
        if (ids[i] == id)
            return &level.triggers[i];
    return nullptr;
}

struct Line
{
    int type;
    std::vector<PhysicsPoint> points;
};

std::vector<Line> lines(const std::string& folder)
{
    PhysicsMapData map;
    std::string error;
    EXPECT_TRUE(parsePhysicsRecipe(test::readContent("levels/" + folder + "/physics.txt"), "physics.txt", map, error))
        << error;
    std::vector<Line> found;
    for (const PhysicsRecord& r : map.Records)
        if (r.Values.size() >= 3 && r.Values[1] == 0)
            found.push_back({r.Values[2], r.Points});
    return found;
}

// A ground box of that kind standing from the ceiling to the floor between
// the two x, as the walls and the bulkhead are written.
bool wallBetween(const std::string& folder, int left, int right, int floor)
{
    PhysicsMapData map;
    std::string error;
    EXPECT_TRUE(parsePhysicsRecipe(test::readContent("levels/" + folder + "/physics.txt"), "physics.txt", map, error));
    for (const PhysicsRecord& r : map.Records) {
        if (r.Values.size() < 3 || r.Values[1] == 0 || r.Values[2] != SOLID || r.Points.size() < 3)
            continue;
        int l = 65535, t = 65535, rt = 0, b = 0;
        for (const PhysicsPoint& p : r.Points) {
            l = std::min<int>(l, p.X);
            t = std::min<int>(t, p.Y);
            rt = std::max<int>(rt, p.X);
            b = std::max<int>(b, p.Y);
        }
        if (l > left && rt < right && t <= 0 && b >= floor)
            return true;
    }
    return false;
}

TEST(LabCoreLevel, ItsFilesAreGeneratedIntoItsOwnFolder)
{
    const DataFiles& data = test::projectData();
    for (const char* file : {"actors.bin", "physics.bin", "triggers.xml", "background.bin", "lab_core.png"})
        EXPECT_EQ(data.count(std::string("level/lab_03/") + file), 1u) << file;
}

TEST(LabCoreLevel, TheWhippedSwitchSendsTheLaunchersBallDownThroughTheCockHeldAtItsLeftEnd)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_03");
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& lever = only(level, CLASS_STAIR_SWITCH);
    const ActorRecordFields& launcher = only(level, CLASS_LAUNCHER);
    const ActorRecordFields& cock = only(level, CLASS_EGG_COCK);
    ASSERT_FALSE(::testing::Test::HasFailure());
    test::expectOnFloors(level, {CLASS_HERO, CLASS_EGG_COCK}, 20);
    const int floor = level.floorUnder(hero[FIELD_POSX], hero[FIELD_POSY]);
    ASSERT_GT(floor, 0);

    // The switch drives the launcher, a lash to the right of the hero;
    // driving a launcher it hangs upside down, its body below its position
    // at the height of his lash.
    EXPECT_EQ(lever[FIELD_ATTACH_ACTOR_ID], launcher[FIELD_ID]);
    EXPECT_GT(lever[FIELD_POSX], hero[FIELD_POSX]);
    EXPECT_LT(lever[FIELD_POSX] - hero[FIELD_POSX], LASH_REACH);
    EXPECT_EQ(level.floorUnder(lever[FIELD_POSX], lever[FIELD_POSY]), floor);
    EXPECT_GE(floor - lever[FIELD_POSY], SWITCH_HEIGHT);
    EXPECT_LE(floor - lever[FIELD_POSY], LASH_HIGHEST);

    // One position trigger makes it a single launcher; its centre, the
    // launch point, hangs over the cock's left end above its head, and the
    // launcher's own position, where the ball flies, lies straight below on
    // the floor.
    const std::vector<int> banded = bandedTriggers(launcher);
    ASSERT_EQ(banded.size(), 1u);
    const test::LevelTrigger* point = triggerById(level, banded[0]);
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(point->type, TRIGGER_POSITION);
    const int launchX = (point->box.left + point->box.right) / 2;
    const int launchY = (point->box.top + point->box.bottom) / 2;
    const int leftEnd = cock[FIELD_LEFT_END];
    EXPECT_GT(launchX, leftEnd - COCK_BACK);
    EXPECT_LT(launchX, leftEnd + COCK_FRONT);
    EXPECT_LT(launchY, floor - COCK_HEIGHT - TAKE_OFF_HIGH) << "above the cock, even in the air";
    EXPECT_EQ(launcher[FIELD_POSX], launchX);
    EXPECT_EQ(launcher[FIELD_POSY], floor);

    // The cock starts between its ends, which keep it right of the switch
    // and the hero's start.
    EXPECT_LT(leftEnd, cock[FIELD_POSX]);
    EXPECT_LT(cock[FIELD_POSX], cock[FIELD_RIGHT_END]);
    EXPECT_GT(leftEnd - COCK_BACK, lever[FIELD_POSX] + LASH_REACH) << "it never stands on the switch";
}

TEST(LabCoreLevel, BossTriggersAroundTheStartWakeTheCockAndTheLauncher)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_03");
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& launcher = only(level, CLASS_LAUNCHER);
    const ActorRecordFields& cock = only(level, CLASS_EGG_COCK);
    ASSERT_FALSE(::testing::Test::HasFailure());
    std::vector<int> woken;
    for (const test::LevelTrigger& t : level.triggers) {
        if (t.type != TRIGGER_BOSS)
            continue;
        woken.push_back(t.bossId);
        EXPECT_TRUE(t.box.holds(hero[FIELD_POSX], hero[FIELD_POSY] - 10)) << "boss " << t.bossId;
    }
    EXPECT_EQ(woken, (std::vector<int>{cock[FIELD_ID], launcher[FIELD_ID]}));
}

TEST(LabCoreLevel, TheCockGlidesOnALineItsTakeOffReachesBetweenItsEnds)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_03");
    const ActorRecordFields& cock = only(level, CLASS_EGG_COCK);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const int floor = level.floorUnder(cock[FIELD_POSX], cock[FIELD_POSY]);
    const std::vector<Line> found = lines("lab_03");
    ASSERT_EQ(found.size(), 1u);
    const Line& line = found[0];
    EXPECT_EQ(line.type, LINE_UNHEEDED) << "the heroes do not hang from it";
    ASSERT_EQ(line.points.size(), 2u);
    EXPECT_EQ(line.points[0].Y, line.points[1].Y) << "level";
    EXPECT_LE(line.points[0].X, cock[FIELD_LEFT_END]);
    EXPECT_GE(line.points[1].X, cock[FIELD_RIGHT_END]);
    // Wherever the take-off ends, the line crosses the cock's body.
    const int y = line.points[0].Y;
    EXPECT_LT(y, floor - TAKE_OFF_HIGH);
    EXPECT_GT(y, floor - TAKE_OFF_LOW - COCK_HEIGHT);
}

TEST(LabCoreLevel, TheCocksTransferWaitsOutOfReachAndLeadsOverTheBulkheadToTheChicken)
{
    const test::LevelRecipes level = test::loadLevelRecipes("lab_03");
    const ActorRecordFields& hero = only(level, CLASS_HERO);
    const ActorRecordFields& cock = only(level, CLASS_EGG_COCK);
    const ActorRecordFields& chicken = only(level, CLASS_FLY_CHICKEN);
    ASSERT_FALSE(::testing::Test::HasFailure());
    const int floor = level.floorUnder(hero[FIELD_POSX], hero[FIELD_POSY]);

    const std::vector<int> banded = bandedTriggers(cock);
    ASSERT_EQ(banded.size(), 1u);
    const test::LevelTrigger* transfer = triggerById(level, banded[0]);
    ASSERT_NE(transfer, nullptr);
    EXPECT_EQ(transfer->type, TRIGGER_TRANSFER);
    EXPECT_FALSE(transfer->box.holds(hero[FIELD_POSX], hero[FIELD_POSY] - 10));
    EXPECT_LT(transfer->box.right, hero[FIELD_POSX] - LASH_REACH) << "out of the heroes' way";

    // It leads within this level, to a place on the floor past a bulkhead
    // that the cock's right end stays short of, left of the chicken.
    std::smatch dest;
    const std::string xml = test::readContent("levels/lab_03/triggers.xml");
    ASSERT_TRUE(std::regex_search(xml, dest, std::regex(R"re(<transferparam id="([^"]+)" x="(\d+)" y="(\d+)")re")));
    EXPECT_EQ(dest[1], "lab_03");
    const int x = std::stoi(dest[2]), y = std::stoi(dest[3]);
    EXPECT_EQ(level.floorUnder(x, y), floor);
    EXPECT_LT(floor - y, 40);
    EXPECT_LT(x, chicken[FIELD_POSX]);
    EXPECT_TRUE(wallBetween("lab_03", cock[FIELD_RIGHT_END] + COCK_BACK, x, floor)) << "a bulkhead between the halls";

    // The chicken flies over the floor of its hall, below the view's top.
    EXPECT_EQ(level.floorUnder(chicken[FIELD_POSX], chicken[FIELD_POSY]), floor);
    EXPECT_GT(floor - chicken[FIELD_POSY], 150);
    EXPECT_LT(floor - chicken[FIELD_POSY], 400);
}

} // namespace
