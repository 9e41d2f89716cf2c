// The hive shaft as the generator reads it: the hero starts at its top in
// the open; its end spans the whole shaft below everything in it; every
// pickup hangs in the open with room for the hero around it, above the end;
// each honeycomb hangs on a wall, facing into the shaft, over a shelf that
// its fall ends on.

#include "LevelRecipes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

namespace {

using test::FIELD_FLAGS;
using test::FIELD_POSX;
using test::FIELD_POSY;
using test::CLASS_HERO;
using test::TRIGGER_LEVEL_END;
const int CLASS_HONEYCOMB = 64;

// The shaft between its walls, and its floor.
const int SHAFT_LEFT = 240;
const int SHAFT_RIGHT = 1560;
const int SHAFT_FLOOR = 4000;
// Room the falling hero takes about his position.
const int HERO_HALF_WIDTH = 18;
const int HERO_HALF_HEIGHT = 30;
// A dead honeycomb falls at most this far onto its shelf.
const int MOST_COMB_DROP = 200;

struct Pickup
{
    int kind, x, y;
};

std::vector<Pickup> pickups()
{
    const std::string xml = test::readContent("levels/thorn_shaft/bonus.xml");
    const std::regex bonus(
        R"re(<Bonus>\s*<CLASS_ID data="(\d+)"/>\s*<POSX data="(\d+)"/>\s*<POSY data="(\d+)"/>\s*</Bonus>)re");
    std::vector<Pickup> found;
    for (std::sregex_iterator b(xml.begin(), xml.end(), bonus), end; b != end; ++b)
        found.push_back({std::stoi((*b)[1]), std::stoi((*b)[2]), std::stoi((*b)[3])});
    return found;
}

class HiveShaftContent : public ::testing::Test
{
protected:
    // The room about (x, y) a hero there takes is clear of every box.
    bool roomForTheHero(int x, int y) const
    {
        for (int dx : {-HERO_HALF_WIDTH, 0, HERO_HALF_WIDTH})
            for (int dy : {-HERO_HALF_HEIGHT, 0, HERO_HALF_HEIGHT})
                if (!Level.inOpenWater(x + dx, y + dy))
                    return false;
        return true;
    }

    const test::LevelTrigger* end() const
    {
        const std::vector<const test::LevelTrigger*> ends = test::triggersOf(Level, TRIGGER_LEVEL_END);
        EXPECT_EQ(ends.size(), 1u);
        return ends.empty() ? nullptr : ends[0];
    }

    test::LevelRecipes Level = test::loadLevelRecipes("thorn_shaft");
};

TEST_F(HiveShaftContent, TheHeroStartsAtItsTopAndItsEndSpansTheShaftAboveItsFloor)
{
    const auto& hero = test::only(Level, CLASS_HERO);
    EXPECT_TRUE(roomForTheHero(test::x(hero), test::y(hero)));
    const test::LevelTrigger* shaftEnd = end();
    ASSERT_NE(shaftEnd, nullptr);
    EXPECT_LE(shaftEnd->box.left, SHAFT_LEFT);
    EXPECT_GE(shaftEnd->box.right, SHAFT_RIGHT) << "no way past it";
    EXPECT_LE(shaftEnd->box.bottom, SHAFT_FLOOR) << "reached before the floor";
    EXPECT_LT(test::y(hero), shaftEnd->box.top);
    for (const auto& actor : Level.actors)
        EXPECT_LT(actor[FIELD_POSY], shaftEnd->box.top) << "class " << actor[test::FIELD_CLASS_ID];
}

TEST_F(HiveShaftContent, EveryPickupHangsInTheOpenWithRoomForTheHeroAboveTheEnd)
{
    const std::vector<Pickup> found = pickups();
    ASSERT_EQ(found.size(), 4u);
    const test::LevelTrigger* shaftEnd = end();
    ASSERT_NE(shaftEnd, nullptr);
    bool heal = false;
    for (const Pickup& p : found) {
        SCOPED_TRACE(testing::Message() << "pickup " << p.kind << " at " << p.x << ", " << p.y);
        EXPECT_TRUE(roomForTheHero(p.x, p.y)) << "reachable";
        EXPECT_GT(p.x, SHAFT_LEFT);
        EXPECT_LT(p.x, SHAFT_RIGHT);
        EXPECT_LT(p.y + HERO_HALF_HEIGHT, shaftEnd->box.top) << "taken before the end";
        heal = heal || p.kind == 0;
    }
    EXPECT_TRUE(heal) << "a heal on the way down";
}

TEST_F(HiveShaftContent, EachHoneycombHangsOnAWallFacingInOverAShelfItsFallEndsOn)
{
    const auto combs = Level.of(CLASS_HONEYCOMB);
    ASSERT_EQ(combs.size(), 2u);
    const int middle = (SHAFT_LEFT + SHAFT_RIGHT) / 2;
    for (const auto* comb : combs) {
        const int x = (*comb)[FIELD_POSX], y = (*comb)[FIELD_POSY];
        SCOPED_TRACE(testing::Message() << "comb at " << x << ", " << y);
        EXPECT_TRUE(Level.inOpenWater(x, y));
        EXPECT_LT(std::min(x - SHAFT_LEFT, SHAFT_RIGHT - x), 200) << "by a wall";
        EXPECT_EQ((*comb)[FIELD_FLAGS] & 1, x < middle ? 1 : 0) << "facing into the shaft";
        const int shelf = Level.floorUnder(x, y);
        EXPECT_GT(shelf, y);
        EXPECT_LT(shelf, SHAFT_FLOOR) << "a shelf, not the shaft's floor";
        EXPECT_LE(shelf - y, MOST_COMB_DROP);
    }
}

} // namespace
