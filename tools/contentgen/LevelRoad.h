#pragma once

// The road of levels a new game walks: from the level table and each level's
// generated trigger and actor files, the levels each level can lead to, as
// the game decides them. Shared by the generator, which refuses a table
// whose road leaves a level out, and by the content tests.

#include "contentgen/Generator.h"

#include <set>
#include <string>
#include <vector>

namespace contentgen {

class ScriptRunner;

// The level a new game starts in.
constexpr const char* kFirstRoadLevel = "newScrapvale";

// One entry of the level table, as the road needs it.
struct TableLevel
{
    std::string Name;   // as the game names it: without the sub-level mark '@'
    bool SubLevel = false;
    int Type = 0;       // ltype
    std::string TriggerFile; // the table's paths, "data/..."
    std::string ActorFile;
    std::string BonusFile;   // empty: no pickups
};

// The table of the level script the runner ran (GetLevelNumber,
// GetLevelInfo), read as the game reads it; empty when the script defines no
// table. A name or a path longer than the game takes is refused.
bool readLevelTable(ScriptRunner& runner, std::vector<TableLevel>& levels, std::string& error);

// What a level holds, read from its generated files.
struct LevelContents
{
    std::set<int> ClassIds;
    std::set<int> TriggerTypes;
    std::vector<std::string> TransferTargets; // transferparam ids, in file order
    int BonusCount = 0;
};

struct LevelRoad
{
    std::vector<TableLevel> Levels;
    std::vector<LevelContents> Contents;
    std::vector<std::set<int>> Next; // the levels each level leads to, by index
    std::vector<bool> Reached;       // on some road from the first level
    int First = -1;                  // index of kFirstRoadLevel, -1 when missing
};

// Index of the level the game finds by that name (a leading '@' ignored), or -1.
int levelIndexByName(const std::vector<TableLevel>& levels, const std::string& name);

// Reads every level's files from `files` (paths below data/) and walks the
// road; false with the reason when a file is missing or malformed.
bool walkLevelRoad(const std::vector<TableLevel>& levels, const DataFiles& files, LevelRoad& road,
                   std::string& error);

// False, naming every level the road leaves out, when the table is not
// empty and some level of it is on no road from the first level.
bool checkLevelRoad(const LevelRoad& road, std::string& error);

} // namespace contentgen
