#pragma once

// A level's source files as the generator reads them: its actor records, the
// bounds of its ground boxes, its lines and its triggers, with the questions
// the level tests ask of them.

#include "contentgen/ActorRecipe.h"
#include "contentgen/PhysicsMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace test {

// Record fields, by their place in the level record.
const int FIELD_CLASS_ID = 0;
const int FIELD_ID = 1;
const int FIELD_POSX = 2;
const int FIELD_POSY = 3;
const int FIELD_FLAGS = 4;
const int FIELD_LEFT_END = 10;
const int FIELD_RIGHT_END = 11;
const int FIELD_ATTACH_ACTOR_ID = 35;
const int FIELD_BANDED_TRIGGERS = 67;

// Actor classes several levels hold.
const int CLASS_HERO = 1;
const int CLASS_LAUNCHER = 85;

// Trigger types.
const int TRIGGER_LEVEL_END = 0x10000;
const int TRIGGER_BOSS = 0x40000;
const int TRIGGER_POSITION = 0x400000;

// The physics box type of the ground.
const int BOX_TYPE_GROUND = 2;

inline std::string readContent(const std::string& relative)
{
    std::ifstream in(std::string(CONTENT_DIR) + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LevelBox
{
    int left, top, right, bottom;
    bool holds(int x, int y) const { return x > left && x < right && y > top && y < bottom; }
};

struct LevelTrigger
{
    int type;
    LevelBox box;
    int bossId;
    int id;
};

// A line of the line physics: its type and its points in order.
struct LevelLine
{
    int type;
    std::vector<contentgen::PhysicsPoint> points;
};

struct LevelRecipes
{
    std::vector<contentgen::ActorRecordFields> actors;
    std::vector<LevelBox> ground; // the bounds of every ground box
    std::vector<LevelTrigger> triggers;
    std::vector<LevelLine> lines;

    std::vector<const contentgen::ActorRecordFields*> of(int classId) const
    {
        std::vector<const contentgen::ActorRecordFields*> found;
        for (const contentgen::ActorRecordFields& a : actors)
            if (a[FIELD_CLASS_ID] == classId)
                found.push_back(&a);
        return found;
    }
    // The top of the highest floor under (x, y) at or below it, or -1.
    int floorUnder(int x, int y) const
    {
        int best = -1;
        for (const LevelBox& b : ground)
            if (x > b.left && x < b.right && b.top >= y && (best < 0 || b.top < best))
                best = b.top;
        return best;
    }
    bool inOpenWater(int x, int y) const
    {
        return std::none_of(ground.begin(), ground.end(), [x, y](const LevelBox& b) { return b.holds(x, y); });
    }
};

inline LevelRecipes loadLevelRecipes(const std::string& folder)
{
    LevelRecipes level;
    std::string error;
    EXPECT_TRUE(contentgen::parseActorRecipe(readContent("levels/" + folder + "/actors.txt"), "actors.txt",
                                             level.actors, error))
        << error;
    contentgen::PhysicsMapData map;
    EXPECT_TRUE(
        contentgen::parsePhysicsRecipe(readContent("levels/" + folder + "/physics.txt"), "physics.txt", map, error))
        << error;
    for (const contentgen::PhysicsRecord& r : map.Records) {
        // A line has a second value of 0, its type the third.
        if (r.Values.size() >= 3 && r.Values[1] == 0) {
            level.lines.push_back({r.Values[2], r.Points});
            continue;
        }
        if (r.Points.size() < 3)
            continue;
        LevelBox b = {65535, 65535, 0, 0};
        for (const contentgen::PhysicsPoint& p : r.Points) {
            b.left = std::min<int>(b.left, p.X);
            b.top = std::min<int>(b.top, p.Y);
            b.right = std::max<int>(b.right, p.X);
            b.bottom = std::max<int>(b.bottom, p.Y);
        }
        level.ground.push_back(b);
    }
    const std::string xml = readContent("levels/" + folder + "/triggers.xml");
    const std::regex trigger(
        R"re(<Trigger Type="(\d+)">\s*<Box data="(\d+),(\d+),(\d+),(\d+)" id="(\d+)"[\s\S]*?</Trigger>)re");
    const std::regex boss(R"re(<bossid data="(\d+)")re");
    for (std::sregex_iterator t(xml.begin(), xml.end(), trigger), end; t != end; ++t) {
        const std::smatch& m = *t;
        LevelTrigger found = {std::stoi(m[1]), {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])}, -1,
                              std::stoi(m[6])};
        const std::string body = m[0];
        std::smatch id;
        if (std::regex_search(body, id, boss))
            found.bossId = std::stoi(id[1]);
        level.triggers.push_back(found);
    }
    return level;
}

// Each actor of the classes that walks or waits on the floor is over one, at
// most `mostDrop` px above it, in the open.
inline void expectOnFloors(const LevelRecipes& level, std::initializer_list<int> classes, int mostDrop)
{
    for (int classId : classes)
        for (const contentgen::ActorRecordFields* a : level.of(classId)) {
            const int x = (*a)[FIELD_POSX], y = (*a)[FIELD_POSY];
            const int floor = level.floorUnder(x, y);
            EXPECT_TRUE(floor >= 0 && floor - y <= mostDrop && level.inOpenWater(x, y))
                << "class " << classId << " at " << x << ", " << y;
        }
}

// The one actor of the class; a failure when there is not exactly one.
inline const contentgen::ActorRecordFields& only(const LevelRecipes& level, int classId)
{
    const std::vector<const contentgen::ActorRecordFields*> found = level.of(classId);
    EXPECT_EQ(found.size(), 1u) << "class " << classId;
    static const contentgen::ActorRecordFields none(128, -1);
    return found.empty() ? none : *found[0];
}

inline int x(const contentgen::ActorRecordFields& a)
{
    return a[FIELD_POSX];
}

inline int y(const contentgen::ActorRecordFields& a)
{
    return a[FIELD_POSY];
}

inline std::vector<const LevelTrigger*> triggersOf(const LevelRecipes& level, int type)
{
    std::vector<const LevelTrigger*> found;
    for (const LevelTrigger& t : level.triggers)
        if (t.type == type)
            found.push_back(&t);
    return found;
}

} // namespace test
