// The road of levels as the game walks it, on small tables of the test's own:
// which levels each level leads to, and the generator refusing a table whose
// road leaves a level out.

#include "contentgen/Generator.h"
#include "contentgen/LevelRoad.h"
#include "contentgen/LuaScripts.h"

#include "ContentTestSupport.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

using namespace contentgen;

namespace {

// Fixture rows are turned into a level table and in-memory data files by walk(), which runs
// walkLevelRoad on them. The tests then compare the ways out of one level, hand the finished road
// to checkLevelRoad, or look at the reached set. writeLevels puts the same kind of rows on disk as
// sources and a Lua script, so that buildDataFiles meets them the way it meets real content. A
// row's position is its level index throughout, so inserting or moving a row changes the numbers
// the cases expect. A road is used only after the walk has reported success.
constexpr int LEVEL_END = 65536;
// The ids from here down are actor classes for a row's class list; that list, together with the
// row's type and triggers, decides where a level leads.
constexpr int RACE_HERO = 29;
constexpr int RIVAL = 26;
constexpr int QUEEN = 72;
constexpr int GOLDFISH_TANK = 118;
constexpr int BUNGEE_RIVAL = 44;
constexpr int ENDING_HERO = 144;

// One level of a fixture table: its name as written (with '@' for a
// sub-level), its type, the actor classes and the trigger elements it holds.
struct FixtureLevel
{
    std::string name;
    // The rows below use 2 for space races, 3 for bungee rounds, 5 for the ending and 1 for other
    // levels.
    int type;
    std::vector<int> classes;
    std::string triggers; // the elements inside <Triggers>
};

std::string levelEnd() { return "<Trigger Type=\"65536\"><Box data=\"0,0,10,10\" id=\"1\"/></Trigger>"; }

// The name is given without '@' even when the target row is a sub-level: transferTo("c") finds the
// row written "@c". It goes into the XML unescaped, so it must hold no quote, '<' or '&'.
std::string transferTo(const std::string& name)
{
    return "<Trigger Type=\"131072\"><Box data=\"0,0,10,10\" id=\"2\"/><transferparam id=\"" + name
        + "\" x=\"5\" y=\"5\" time=\"1000\"/></Trigger>";
}

// Writes one five-byte record per class with the id low byte first, so 118 becomes 2, 118, 0, 0,
// 0. An empty list gives an empty file.
std::vector<std::uint8_t> actorFile(const std::vector<int>& classes)
{
    std::vector<std::uint8_t> bytes;
    for (int id : classes) {
        bytes.push_back(2);
        bytes.push_back(static_cast<std::uint8_t>(id & 0xff));
        bytes.push_back(static_cast<std::uint8_t>((id >> 8) & 0xff));
        bytes.push_back(0);
        bytes.push_back(0);
    }
    return bytes;
}

// The table and the generated files of the fixture, as the road reads them.
LevelRoad walk(const std::vector<FixtureLevel>& fixture, std::string& error, bool& walked)
{
    std::vector<TableLevel> table;
    DataFiles files;
    for (std::size_t i = 0; i < fixture.size(); ++i) {
        const std::string folder = "level/l" + std::to_string(i) + "/";
        TableLevel level;
        // The mark is split off here because the table keeps the bare name and the sub-level flag
        // apart: "@c" becomes "c" with SubLevel true.
        level.Name = fixture[i].name[0] == '@' ? fixture[i].name.substr(1) : fixture[i].name;
        level.SubLevel = fixture[i].name[0] == '@';
        level.Type = fixture[i].type;
        level.TriggerFile = "data/" + folder + "triggers.xml";
        level.ActorFile = "data/" + folder + "actors.bin";
        // The declaration and the comment with angle brackets inside it are there on purpose: the
        // trigger reader has to get past both without taking <comment> for an element.
        const std::string xml = "<?xml version=\"1.0\"?>\n<!-- a <comment> -->\n<Triggers>\n" + fixture[i].triggers
            + "\n</Triggers>\n";
        // Files are keyed without the "data/" that the table's paths carry, so the walk has to
        // bridge the two forms to find them.
        files[folder + "triggers.xml"].assign(xml.begin(), xml.end());
        files[folder + "actors.bin"] = actorFile(fixture[i].classes);
        table.push_back(level);
    }
    LevelRoad road;
    walked = walkLevelRoad(table, files, road, error);
    return road;
}

// Turns the per-level flags into a set of indices, so that a test can compare against a literal
// and a failure prints the levels themselves.
std::set<int> reachedOf(const LevelRoad& road)
{
    std::set<int> reached;
    for (std::size_t i = 0; i < road.Reached.size(); ++i)
        if (road.Reached[i])
            reached.insert(static_cast<int>(i));
    return reached;
}

// Each case looks at the ways out of the single level at index from. In the thorn_02 case, from is
// 1 and the expected way is 3, not 2: that level's end jumps past "x" to the ending. In the race
// case, level 2 leads to 3 when won and back to 0, the rival's level, when lost.
TEST(LevelRoad, LeadsWhereTheGameEndsEachLevel)
{
    const struct
    {
        const char* what;
        std::vector<FixtureLevel> table;
        int from;
        std::set<int> next;
    } cases[] = {
        {"a level-end trigger leads to the next index",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"b", 1, {1}, levelEnd()}, {"end", 5, {ENDING_HERO}, ""}}, 0, {1}},
        {"a transfer leads to the level of its name, a sub-level by its name without the mark",
         {{"newScrapvale", 1, {1}, transferTo("c")}, {"b", 1, {1}, ""}, {"@c", 1, {1}, ""}}, 0, {2}},
        {"a transfer to a name the table lacks leads to index 1",
         {{"a", 1, {1}, ""}, {"newScrapvale", 1, {1}, ""}, {"c", 1, {1}, transferTo("nowhere")}}, 2, {1}},
        {"a transfer within the level leads nowhere else",
         {{"newScrapvale", 1, {1}, transferTo("newScrapvale")}, {"b", 1, {1}, ""}}, 0, {}},
        {"a boss whose death ends the level leads to the next index",
         {{"newScrapvale", 1, {1, QUEEN}, ""}, {"b", 1, {1}, ""}}, 0, {1}},
        {"a goldfish tank, which ends the level when broken, leads to the next index",
         {{"newScrapvale", 1, {1, GOLDFISH_TANK}, ""}, {"b", 1, {1}, ""}}, 0, {1}},
        {"the ending's hero leads back to the menu",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"end", 5, {ENDING_HERO}, ""}}, 1, {}},
        {"the last level's end finishes the game with the ending",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"thorn_02", 1, {1}, levelEnd()}, {"x", 1, {1}, ""},
          {"end", 5, {ENDING_HERO}, ""}},
         1, {3}},
        {"a space race leads on when won and to the rival's level when lost",
         {{"@mindrook", 1, {1, RIVAL}, ""}, {"newScrapvale", 1, {1}, levelEnd()}, {"race", 2, {RACE_HERO}, ""},
          {"after", 1, {1}, ""}},
         2, {0, 3}},
        {"the rival's level goes on after the race lost",
         {{"@mindrook", 1, {1, RIVAL}, ""}, {"newScrapvale", 1, {1}, levelEnd()}, {"race", 2, {RACE_HERO}, ""},
          {"after", 1, {1}, ""}},
         0, {3}},
        {"without the rival's level a lost race leads on too",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"race", 2, {RACE_HERO}, ""}, {"after", 1, {1}, ""}}, 1, {2}},
        {"a bungee round leads to the later rounds and the rival's win to the next race",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"bungee_01", 3, {48, BUNGEE_RIVAL}, ""},
          {"@bungee_02", 3, {48, BUNGEE_RIVAL}, ""}, {"@bungee_03", 3, {48, BUNGEE_RIVAL}, ""},
          {"space_4", 2, {RACE_HERO}, ""}},
         1, {2, 3, 4}},
        {"a bungee round leads to no round the table lacks",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"bungee_01", 3, {48}, ""}}, 1, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        bool walked = false;
        const LevelRoad road = walk(c.table, error, walked);
        // ASSERT leaves the whole test here, so a failed walk never reaches the indexing of Next
        // below, where the entry might not exist; the cases after it are not run either.
        ASSERT_TRUE(walked) << error;
        // The sets must match exactly, so a way out too many fails as surely as one missing.
        EXPECT_EQ(road.Next[static_cast<std::size_t>(c.from)], c.next);
    }
}

// In the case with no way out, "stuck" itself is reached from level 0 and is not expected in the
// message; levels 2 and 3 are, because nothing leads on from level 1. In the rival case, index 0
// lies before the starting level and no race leads back to it.
TEST(LevelRoad, TheCheckNamesEveryLevelTheRoadLeavesOut)
{
    const struct
    {
        const char* what;
        std::vector<FixtureLevel> table;
        std::vector<std::string> named; // empty: the table passes
    } cases[] = {
        {"every level on the road",
         {{"@mindrook", 1, {1, RIVAL}, levelEnd()}, {"newScrapvale", 1, {1}, levelEnd()},
          {"race", 2, {RACE_HERO}, ""}, {"@sub", 1, {1}, transferTo("end")}, {"end", 5, {ENDING_HERO}, ""}},
         {}},
        {"a transfer jumping over a level",
         {{"newScrapvale", 1, {1}, transferTo("c")}, {"b", 1, {1}, levelEnd()}, {"c", 1, {1}, levelEnd()},
          {"end", 5, {ENDING_HERO}, ""}},
         {"the level road skips level 1 \"b\": level 0 \"newScrapvale\" leads on to level 2 \"c\""}},
        {"a level after the ending",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"end", 5, {ENDING_HERO}, ""}, {"extra", 1, {1}, levelEnd()}},
         {"no road from \"newScrapvale\" reaches level 2 \"extra\""}},
        {"a level without any way out, and the one after it",
         {{"newScrapvale", 1, {1}, levelEnd()}, {"stuck", 1, {1}, ""}, {"lost", 1, {1}, levelEnd()},
          {"end", 5, {ENDING_HERO}, ""}},
         {"reaches level 2 \"lost\"", "reaches level 3 \"end\""}},
        {"the rival's level when no race loses into it",
         {{"@mindrook", 1, {1, RIVAL}, ""}, {"newScrapvale", 1, {1}, levelEnd()}, {"end", 5, {ENDING_HERO}, ""}},
         {"reaches level 0 \"mindrook\""}},
        {"no first level",
         {{"start", 1, {1}, levelEnd()}, {"end", 5, {ENDING_HERO}, ""}},
         {"no level \"newScrapvale\", where a new game starts"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        bool walked = false;
        const LevelRoad road = walk(c.table, error, walked);
        ASSERT_TRUE(walked) << error;
        // The walk succeeds for the faulty tables too; refusing them is the job of this separate
        // check, which must return true exactly when the case names no complaint.
        EXPECT_EQ(checkLevelRoad(road, error), c.named.empty()) << error;
        // Pieces of the message are looked for, not the whole text, so one case can expect several
        // levels to be named in a single error.
        for (const std::string& name : c.named)
            EXPECT_NE(error.find(name), std::string::npos) << error;
    }
}

TEST(LevelRoad, MissingOrMalformedLevelFilesAreRefusedWithTheirName)
{
    std::string error;
    // Starts as true so that the false expected below must have been written by the walk.
    bool walked = true;
    walk({{"newScrapvale", 1, {1}, "<Trigger Type=\"3\"><Box data=\"0,0,1,1\" id=\"1\"/></Trigger>"}}, error, walked);
    EXPECT_FALSE(walked);
    EXPECT_NE(error.find("level/l0/triggers.xml: trigger Type 3 names no trigger kind"), std::string::npos) << error;

    std::vector<TableLevel> table(1);
    table[0].Name = "newScrapvale";
    table[0].TriggerFile = "data/level/x/triggers.xml";
    table[0].ActorFile = "data/level/x/actors.bin";
    DataFiles files;
    // An empty trigger file is present, so the missing actor file is what the error has to name.
    files["level/x/triggers.xml"] = {};
    LevelRoad road;
    // Cleared before each further walk, so a message left from the previous refusal cannot satisfy
    // the next search.
    error.clear();
    EXPECT_FALSE(walkLevelRoad(table, files, road, error));
    EXPECT_NE(error.find("data/level/x/actors.bin is not generated"), std::string::npos) << error;

    // With the file now present the walk gets as far as its bytes, and these three end before the
    // record they begin is complete.
    files["level/x/actors.bin"] = {3, 1, 0};
    error.clear();
    EXPECT_FALSE(walkLevelRoad(table, files, road, error));
    EXPECT_NE(error.find("actors.bin: a record runs past the end"), std::string::npos) << error;
}

// A content folder whose level table has these levels, each with its own
// actor and trigger sources.
void writeLevels(const test::TempDir& dir, const std::vector<FixtureLevel>& levels)
{
    test::writeContent(dir, "SOUND_FILES = {}\n");
    std::string script = "LEVELS = {\n";
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string folder = "l" + std::to_string(i);
        script += "  { en_name = \"" + levels[i].name + "\", ltype = " + std::to_string(levels[i].type)
            + ", trigger = \"data/level/" + folder + "/triggers.xml\", actor = \"data/level/" + folder
            + "/actors.bin\", bonus = \"\" },\n";
        std::string actors;
        for (int id : levels[i].classes)
            actors += "actor\nCLASS_ID " + std::to_string(id) + "\n";
        dir.write("content/levels/" + folder + "/actors.txt", actors);
        dir.write("content/levels/" + folder + "/triggers.xml", "<Triggers>\n" + levels[i].triggers + "\n</Triggers>\n");
    }
    // Lua counts from 1, so GetLevelInfo(1) returns the row that the road calls level 0.
    script += "}\nfunction GetLevelNumber() return #LEVELS end\nfunction GetLevelInfo(i) return LEVELS[i] end\n";
    dir.write("content/scripts/level_config.lua", script);
}

// The sound table goes through first to show that the fixture content builds at all; otherwise the
// refusal afterwards could come from something other than the road.
TEST(LevelRoad, TheGeneratorRefusesATableWhoseRoadLeavesALevelOut)
{
    const std::vector<FixtureLevel> road = {{"newScrapvale", 1, {1}, levelEnd()},
                                            {"@b", 1, {1}, transferTo("end")},
                                            {"end", 5, {ENDING_HERO}, ""}};
    {
        test::TempDir dir;
        writeLevels(dir, road);
        DataFiles files;
        GenerateReport report;
        std::string error;
        EXPECT_TRUE(buildDataFiles(dir.path("content"), files, report, error)) << error;
    }
    std::vector<FixtureLevel> skipping = road;
    // The only change: level 0 now leads straight to index 2 instead of 1, and since nothing else
    // leads to "b", it drops off the road.
    skipping[0].triggers = transferTo("end");
    test::TempDir dir;
    writeLevels(dir, skipping);
    DataFiles files;
    GenerateReport report;
    std::string error;
    EXPECT_FALSE(buildDataFiles(dir.path("content"), files, report, error));
    EXPECT_NE(error.find("the level road skips level 1 \"b\""), std::string::npos) << error;
}

// The second entry has no trigger, actor or bonus, and the table must still be read.
TEST(LevelRoad, TheTableIsReadAsTheGameNamesItsLevels)
{
    ScriptRunner runner;
    std::string error;
    ASSERT_TRUE(runner.run("level_config.lua",
                           "function GetLevelNumber() return 2 end\n"
                           "function GetLevelInfo(i) return ({ { en_name = 'newScrapvale', ltype = 1, trigger = 't',"
                           " actor = 'a', bonus = 'b' }, { en_name = '@sub', ltype = 4 } })[i] end\n",
                           error))
        << error;
    std::vector<TableLevel> levels;
    ASSERT_TRUE(readLevelTable(runner, levels, error)) << error;
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0].Name, "newScrapvale");
    EXPECT_FALSE(levels[0].SubLevel);
    EXPECT_EQ(levels[0].TriggerFile, "t");
    EXPECT_EQ(levels[0].ActorFile, "a");
    EXPECT_EQ(levels[0].BonusFile, "b");
    EXPECT_EQ(levels[1].Name, "sub");
    EXPECT_TRUE(levels[1].SubLevel);
    EXPECT_EQ(levels[1].Type, 4);
    // The lookup takes the name with its mark although the table stores "sub"; an unknown name
    // gives -1.
    EXPECT_EQ(levelIndexByName(levels, "@sub"), 1);
    EXPECT_EQ(levelIndexByName(levels, "none"), -1);

    ScriptRunner broken;
    // Running the script succeeds, because defining only one of the two functions is valid Lua;
    // the failure appears only when the reader calls the other.
    ASSERT_TRUE(broken.run("level_config.lua", "function GetLevelNumber() return 1 end\n", error));
    EXPECT_FALSE(readLevelTable(broken, levels, error));
    EXPECT_NE(error.find("`GetLevelInfo' is not a function"), std::string::npos) << error;

    // The reachable set of the walk itself.
    bool walked = false;
    const LevelRoad road = walk({{"newScrapvale", 1, {1}, levelEnd()}, {"b", 1, {1}, ""}, {"c", 1, {1}, ""}},
                                error, walked);
    ASSERT_TRUE(walked) << error;
    // The start counts as reached, and "b" through its level end; "b" has no way out, so "c" at
    // index 2 stays off.
    EXPECT_EQ(reachedOf(road), (std::set<int>{0, 1}));
}

} // namespace
