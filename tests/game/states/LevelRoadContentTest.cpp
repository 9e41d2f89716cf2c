// The project's road of levels, walked as the game walks it from a new game
// ("newScrapvale") to the ending ("end") over the generated level table,
// trigger and actor files: every level of the table is on it, and on it a
// player meets every actor class the level loader builds, every trigger
// kind, a level of each type, every kind of foreground scenery and pickups
// in every walking and falling level.
// Each test names all that is missing, not only the first.

#include "contentgen/LevelRoad.h"
#include "states/ActorFactory.h"
#include "states/Camera.h"
#include "states/scenery/CForegroundAnim.h"
#include "states/scenery/CForegroundAnimManager.h"

#include "GeneratedFiles.h"
#include "LevelTable.h"
#include "ProjectLevelRoad.h"
#include "tools/LevelRecipes.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

// Every CLASS_ID the level's actor loader builds an actor for, with its
// class: the loader's own table, and the race's objects and rings, which
// the race's object manager builds.
std::map<int, std::string> loadableClasses()
{
    std::map<int, std::string> classes;
    for (const ActorFactory::ActorClass& c : ActorFactory::Classes())
        classes[c.classId] = c.className;
    for (int id : ActorFactory::RaceObjectClasses())
        classes[id] = "race object";
    return classes;
}

// Classes no level of the road is meant to hold, and why.
const std::map<int, const char*> OFF_THE_ROAD = {
    {115, "the electric world's disk platform: its record never loads"},
    {142, "the electric world's disk platforms, built as queen platforms: the board's levels hold none"},
};

// Every Type code the trigger loader builds a trigger for.
const std::map<int, const char*> TRIGGER_KINDS = {
    {256, "climb up"},        {512, "camera lock"},     {1024, "roll up"},      {8192, "swing"},
    {65536, "level end"},     {131072, "transfer"},     {262144, "boss"},       {524288, "checkpoint"},
    {1048576, "super jump"},  {2097152, "vehicle exit"}, {4194304, "position"}, {8388608, "treasure box"},
    {16777216, "flying cow"},
};

const char* const LEVEL_TYPES[] = {"", "normal", "space race", "bungee", "falling", "ending"};

using test::projectRoad;

// The levels on the road, by index.
std::vector<int> roadLevels()
{
    std::vector<int> levels;
    const LevelRoad& road = projectRoad();
    for (std::size_t i = 0; i < road.Reached.size(); ++i)
        if (road.Reached[i])
            levels.push_back(static_cast<int>(i));
    return levels;
}

std::string levelName(int index) { return projectRoad().Levels[static_cast<std::size_t>(index)].Name; }

TEST(LevelRoadContent, LeadsFromANewGameToTheEnding)
{
    const LevelRoad& road = projectRoad();
    ASSERT_GE(road.First, 0) << "no level \"newScrapvale\"";
    const int ending = levelIndexByName(road.Levels, "end");
    ASSERT_GE(ending, 0) << "no level \"end\"";
    EXPECT_TRUE(road.Reached[static_cast<std::size_t>(ending)]);
    EXPECT_TRUE(road.Next[static_cast<std::size_t>(ending)].empty()) << "the ending leads back to the menu";
    // Every level but the ending leads somewhere: none is a dead end.
    for (int level : roadLevels())
        if (level != ending) {
            EXPECT_FALSE(road.Next[static_cast<std::size_t>(level)].empty()) << levelName(level) << " leads nowhere";
        }
}

TEST(LevelRoadContent, EveryLevelOfTheTableIsOnTheRoad)
{
    const LevelRoad& road = projectRoad();
    std::string lost;
    for (std::size_t i = 0; i < road.Reached.size(); ++i)
        if (!road.Reached[i])
            lost += " " + std::to_string(i) + " \"" + road.Levels[i].Name + "\"";
    EXPECT_TRUE(lost.empty()) << "no road from \"newScrapvale\" reaches the levels" << lost;
}

TEST(LevelRoadContent, MeetsEveryActorClassTheLoaderBuilds)
{
    std::set<int> met;
    for (int level : roadLevels())
        for (int id : projectRoad().Contents[static_cast<std::size_t>(level)].ClassIds)
            met.insert(id);
    const std::map<int, std::string> loadable = loadableClasses();
    std::string missing;
    for (const auto& [id, name] : loadable)
        if (!met.count(id) && !OFF_THE_ROAD.count(id))
            missing += " " + std::to_string(id) + " " + name + ";";
    EXPECT_TRUE(missing.empty()) << "no level on the road holds the classes" << missing;
    for (const auto& [id, reason] : OFF_THE_ROAD) {
        EXPECT_TRUE(loadable.count(id)) << id << " is no class of the loader";
        EXPECT_FALSE(met.count(id)) << id << " is on the road after all: " << reason;
    }
}

TEST(LevelRoadContent, MeetsEveryTriggerKind)
{
    std::set<int> met;
    for (int level : roadLevels())
        for (int type : projectRoad().Contents[static_cast<std::size_t>(level)].TriggerTypes)
            met.insert(type);
    std::string missing;
    for (const auto& [type, kind] : TRIGGER_KINDS)
        if (!met.count(type))
            missing += " " + std::to_string(type) + " " + kind + ";";
    EXPECT_TRUE(missing.empty()) << "no level on the road holds the trigger kinds" << missing;
}

// Every kind of foreground scenery the game builds shows in some level of the
// table, read as the game reads a level's entries on entering it.
TEST(LevelRoadContent, ShowsEveryKindOfForegroundScenery)
{
    const test::GeneratedLevelTable table;
    std::set<int> shown;
    for (int level = 0; level < Game::m_totalLevelNumber; ++level) {
        Game::m_nextLevelId = level;
        Game::EnterNextLevel();
        for (unsigned i = 0; i < Game::m_foregroundProperties.size(); ++i)
            shown.insert(Game::m_foregroundProperties[i].ground_type);
        Game::ExitCurLevel();
    }
    Game::m_foregroundProperties.clear();
    ASSERT_GT(Game::m_totalLevelNumber, 0);
    const Camera camera;
    std::string missing;
    for (int kind = 0;; ++kind) {
        CForegroundAnim* built =
            CForegroundAnimManager::CreateForeground(static_cast<CForegroundAnimManager::FOREGROUND_TYPE>(kind), &camera);
        if (!built)
            break;
        delete built;
        if (!shown.count(kind))
            missing += " " + std::to_string(kind);
    }
    EXPECT_TRUE(missing.empty()) << "no level shows the foreground kinds" << missing;
}

TEST(LevelRoadContent, HoldsALevelOfEachType)
{
    std::set<int> met;
    for (int level : roadLevels())
        met.insert(projectRoad().Levels[static_cast<std::size_t>(level)].Type);
    for (int type = 1; type <= 5; ++type) {
        EXPECT_TRUE(met.count(type)) << "no " << LEVEL_TYPES[type] << " level (type " << type << ") on the road";
    }
}

TEST(LevelRoadContent, EveryWalkingAndFallingLevelHasPickups)
{
    std::string without;
    for (int level : roadLevels()) {
        const TableLevel& entry = projectRoad().Levels[static_cast<std::size_t>(level)];
        if ((entry.Type == 1 || entry.Type == 4) && projectRoad().Contents[static_cast<std::size_t>(level)].BonusCount == 0)
            without += " \"" + entry.Name + "\"" + (entry.BonusFile.empty() ? " (no bonus key)" : "");
    }
    EXPECT_TRUE(without.empty()) << "levels of type 1 or 4 without pickups:" << without;
}

// A pickup's anchor is the bottom of its box; a hero reaches one whose
// anchor lies this far above the top of ground under it: a plain jump and
// the hero's own height, px.
const int PICKUP_REACH = 260;

TEST(LevelRoadContent, EveryPickupOfAWalkingLevelLiesOverGroundWithinReach)
{
    const std::regex place(R"re(<POSX data="(-?\d+)"/>\s*<POSY data="(-?\d+)"/>)re");
    const std::regex folderOf(R"re(^data/level/([^/]+)/bonus\.xml$)re");
    for (int level : roadLevels()) {
        const TableLevel& entry = projectRoad().Levels[static_cast<std::size_t>(level)];
        std::smatch folder;
        if (entry.Type != 1 || !std::regex_match(entry.BonusFile, folder, folderOf))
            continue;
        SCOPED_TRACE(entry.Name);
        const test::LevelRecipes recipes = test::loadLevelRecipes(folder[1]);
        const auto file = test::projectData().find(entry.BonusFile.substr(5));
        ASSERT_NE(file, test::projectData().end());
        const std::string xml(file->second.begin(), file->second.end());
        int pickups = 0;
        for (auto it = std::sregex_iterator(xml.begin(), xml.end(), place); it != std::sregex_iterator(); ++it) {
            const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]);
            const bool reached = std::any_of(recipes.ground.begin(), recipes.ground.end(), [&](const test::LevelBox& b) {
                return x > b.left && x < b.right && y <= b.bottom && y >= b.top - PICKUP_REACH;
            });
            EXPECT_TRUE(reached) << "the pickup at " << x << ", " << y << " has no ground within reach under it";
            ++pickups;
        }
        EXPECT_EQ(pickups, projectRoad().Contents[static_cast<std::size_t>(level)].BonusCount);
    }
}

} // namespace
