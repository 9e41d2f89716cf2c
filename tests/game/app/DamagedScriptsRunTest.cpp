// The real game on a copy of its data with one Lua script damaged, read from
// outside as a launcher reads it: each damage ends the start (or the level)
// with status 3 and one line "game: FILE: WHAT" on standard error naming the
// script, nothing on standard output, and no check failing. The scripts are
// the three the start runs; the damage is in the chunk or in a function the
// game calls later. A level started by name traces its loading frames on
// standard error first; the game's own line is the last.

#include "EveryStart.h"
#include "OutputsApartRun.h"
#include "StagedGameData.h"
#include "game/lua/ScriptDoors.h"

#include "ai/framework/Physics.h"
#include "ai/thorn/swarm/SwarmHatcher.h"
#include "common/runtime/GameGlobals.h"
#include "common/sound/SDLAudioPlayer.h"
#include "lua/LuaTinker.h"
#include "lua/RunWatchdog.h"
#include "states/Game.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const GAME_CONFIG = "data/game_config.lua";
const char* const LEVEL_CONFIG = "data/level_config.lua";
const char* const SOUND_CONFIG = "data/sound_config.lua";

const std::string RAN_PAST = "ran past the limit of " + std::to_string(lua_tinker::INSTRUCTION_LIMIT) + " instructions";
const std::string OUTLASTED =
    "ran past the limit of " + std::to_string(lua_tinker::TIME_LIMIT_SECONDS) + " seconds of processor time";

int writeChunk(lua_State*, const void* bytes, size_t size, void* chunk)
{
    static_cast<std::string*>(chunk)->append(static_cast<const char*>(bytes), size);
    return 0;
}

// The script compiled by Lua itself: a chunk Lua would run as it is.
std::string precompiled(const std::string& source)
{
    lua_State* L = luaL_newstate();
    std::string chunk;
    if (luaL_loadbuffer(L, source.data(), source.size(), "=script") == 0)
        lua_dump(L, writeChunk, &chunk);
    lua_close(L);
    return chunk;
}

// The number the next line appended to the script gets.
int nextLine(const std::string& script)
{
    const int ends = static_cast<int>(std::count(script.begin(), script.end(), '\n'));
    return ends + (script.empty() || script.back() == '\n' ? 1 : 2);
}

std::string appended(std::string script, const std::string& lines)
{
    if (!script.empty() && script.back() != '\n')
        script += '\n';
    return script + lines;
}

struct DamagedScript
{
    std::string what;
    std::string file;
    std::string bytes;
    std::vector<std::string> arguments;
    // What the line says after "game: FILE: ".
    std::string report;
    std::vector<test::ResourceLimit> limits = {};
};

// Each run ends within the scripts' limits and budgets (a few seconds of
// processor time at most) and the start's or the level's own work: far past
// that, in the game's own time, a run whose limits no longer hold is ended
// and named, instead of running until the run's deadline of real time.
const rlim_t RUN_PROCESSOR_SECONDS = 15;

// The processor time each run took, in seconds. `afterEach` looks at the
// game's folder after each run.
std::vector<double> expectEachEndsTheRunNamingTheScript(
    const std::vector<DamagedScript>& cases,
    const std::function<void(const test::StagedGameData&)>& afterEach = [](const test::StagedGameData&) {})
{
    test::StagedGameData game;
    std::vector<double> took;
    for (const DamagedScript& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        game.replace(damaged.file, damaged.bytes);
        std::vector<test::ResourceLimit> limits = damaged.limits;
        limits.push_back({RLIMIT_CPU, RUN_PROCESSOR_SECONDS});
        const test::ApartRun run =
            test::runGameApart(game.program(), damaged.arguments, game.root(), test::RUN_LIMIT, {}, {}, limits);
        game.restore(damaged.file);
        took.push_back(run.processorSeconds);
        afterEach(game);
        EXPECT_FALSE(run.timedOut) << run.errors.substr(0, 2000);
        if (run.timedOut)
            continue;
        EXPECT_NE(run.signal, SIGXCPU) << "the run went on past " << RUN_PROCESSOR_SECONDS
                                       << " s of processor time: " << run.errors.substr(0, 2000);
        EXPECT_EQ(run.signal, 0) << run.errors.substr(0, 2000);
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(run.out, "");
        const std::string line = "game: " + damaged.file + ": " + damaged.report;
        if (damaged.arguments.empty()) {
            EXPECT_EQ(run.errors, line + "\n");
        } else {
            // A level started by name traces its loading frames before.
            EXPECT_EQ(test::gameLines(run.errors), std::vector<std::string>{line});
            EXPECT_EQ(run.errors.substr(run.errors.rfind('\n', run.errors.size() - 2) + 1), line + "\n");
        }
    }
    return took;
}

} // namespace

TEST(DamagedScriptRun, EachScriptOfTheStartEmptyBrokenPrecompiledOrRunawayEndsItNamingTheScript)
{
    std::vector<DamagedScript> cases;
    for (const char* file : {GAME_CONFIG, LEVEL_CONFIG, SOUND_CONFIG}) {
        const std::string script = test::StagedGameData::original(file);
        ASSERT_FALSE(script.empty()) << file;
        const std::string chunk = precompiled(script);
        ASSERT_EQ(chunk.compare(0, 4, LUA_SIGNATURE), 0) << file;
        const std::string name = file;
        cases.push_back({name + " empty", file, "", {}, "empty"});
        cases.push_back({name + " with a syntax error", file, "local = 1\n" + script, {},
                         "line 1: '<name>' expected near '='"});
        cases.push_back({name + " precompiled", file, chunk, {}, "a precompiled chunk, not a script"});
        cases.push_back({name + " precompiled and cut", file, chunk.substr(0, chunk.size() / 2), {},
                         "a precompiled chunk, not a script"});
        cases.push_back({name + " never ending", file, "while true do end\n" + script, {}, "line 1: " + RAN_PAST});
    }
    expectEachEndsTheRunNamingTheScript(cases);
}

// The functions the game calls after the start: the level table's at the
// start and at a level's entry, a tuning function as the level's actors are
// made, and the sound banks' as the level loads; and the metamethods the
// game's reads of their tables run.
TEST(DamagedScriptRun, AFunctionThatFailsWhenTheGameCallsItEndsTheRunNamingItsScript)
{
    const std::vector<std::string> level = {"--level", "newScrapvale"};
    const std::string game = test::StagedGameData::original(GAME_CONFIG);
    const std::string levels = test::StagedGameData::original(LEVEL_CONFIG);
    const std::string sounds = test::StagedGameData::original(SOUND_CONFIG);
    const std::string levelLine = std::to_string(nextLine(levels));
    expectEachEndsTheRunNamingTheScript({
        {"the level table's entries fail", LEVEL_CONFIG,
         appended(levels, "function GetLevelInfo(index) error('no entry ' .. index) end\n"), {},
         "line " + levelLine + ": no entry 1"},
        {"a level's foreground never ends", LEVEL_CONFIG,
         appended(levels, "function GetForegroundAnimNum(index) while true do end end\n"), level,
         "line " + levelLine + ": `GetForegroundAnimNum' " + RAN_PAST},
        {"the dogs' tuning is gone", GAME_CONFIG, appended(game, "dog_params = nil\n"), level,
         "`dog_params' is not a function"},
        {"the dogs' tuning never ends", GAME_CONFIG,
         appended(game, "function dog_params() while true do end end\n"), level,
         "line " + std::to_string(nextLine(game)) + ": `dog_params' " + RAN_PAST},
        {"the sound banks' count is gone", SOUND_CONFIG, appended(sounds, "GetSFXCount = nil\n"), level,
         "`GetSFXCount' is not a function"},
        // What the game reads of a table or of the globals may run a script's
        // __index: it runs as a call does.
        {"the dogs' tuning read through an __index that fails", GAME_CONFIG,
         appended(game, "function dog_params()\n"
                        "  return setmetatable({}, { __index = function() error('no key') end })\nend\n"),
         level, "line " + std::to_string(nextLine(game) + 1) + ": no key"},
        {"the dogs' tuning read through an __index that never ends", GAME_CONFIG,
         appended(game, "function dog_params()\n"
                        "  return setmetatable({}, { __index = function() while true do end end })\nend\n"),
         level, "line " + std::to_string(nextLine(game) + 1) + ": " + RAN_PAST},
        {"the dogs' tuning gone, and the missing globals read through an __index that never ends", GAME_CONFIG,
         appended(game, "dog_params = nil\nsetmetatable(_G, { __index = function() while true do end end })\n"), level,
         "line " + std::to_string(nextLine(game) + 1) + ": " + RAN_PAST},
    });
}

// A start state or a level named on the command line never runs on a start
// whose scripts failed: the script is named however the game is started.
TEST(DamagedScriptRun, AScriptOfTheStartEndsEveryWayOfStartingNamingIt)
{
    const std::string levels = test::StagedGameData::original(LEVEL_CONFIG);
    const struct
    {
        std::string what;
        std::string file;
        std::string bytes;
        std::string report;
    } damages[] = {
        {"a syntax error", GAME_CONFIG, "local = 1\n" + test::StagedGameData::original(GAME_CONFIG),
         "line 1: '<name>' expected near '='"},
        {"the level table's entries failing", LEVEL_CONFIG,
         appended(levels, "function GetLevelInfo(index) error('no entry ' .. index) end\n"),
         "line " + std::to_string(nextLine(levels)) + ": no entry 1"},
        {"empty", SOUND_CONFIG, "", "empty"},
    };
    std::vector<DamagedScript> cases;
    for (const auto& damage : damages)
        for (const std::vector<std::string>& start : test::everyStart("newScrapvale"))
            cases.push_back({damage.file + " with " + damage.what + ", " + test::startName(start), damage.file,
                             damage.bytes, start, damage.report});
    expectEachEndsTheRunNamingTheScript(cases);
}

// The counts the game takes from the scripts are held to what it can take:
// the levels to what the progress file can count, a level's foreground to its
// kinds in its layers, a sound bank to the mixer's effect slots, the swarms a
// hatcher keeps to what a level can update. A number past that, below it, or
// no number at all is the script's error.
TEST(DamagedScriptRun, ACountPastWhatTheGameTakesEndsTheRunNamingTheScript)
{
    const std::string levels = test::StagedGameData::original(LEVEL_CONFIG);
    const std::string sounds = test::StagedGameData::original(SOUND_CONFIG);
    const auto levelCount = [&](const std::string& value) {
        return appended(levels, "function GetLevelNumber() return " + value + " end\n");
    };
    const auto past = [](const char* function, const std::string& value, int most, int least = 0) {
        return std::string("`") + function + "' returned " + value + ", not a whole number from " +
               std::to_string(least) + " to " + std::to_string(most);
    };
    const std::string tuning = test::StagedGameData::original(GAME_CONFIG);
    const auto given = [](const char* function, const char* key, const char* value) {
        return std::string("`") + function + "' gave " + key + " " + value + ", not a number from 0 to " +
               std::to_string(SwarmHatcher::MOST_SWARMS);
    };
    const int levelsMost = Game::MAX_LEVEL_COUNT;
    const int foregroundMost = Game::MAX_FOREGROUND_COUNT;
    const int bankMost = SDLAudioPlayer::SLOT_COUNT - 1;
    const std::vector<std::string> lab = {"--level", "lab_01"};
    const std::vector<std::string> menu = {"--state", "3"};
    expectEachEndsTheRunNamingTheScript({
        {"2^31-1 levels", LEVEL_CONFIG, levelCount("2147483647"), {}, past("GetLevelNumber", "2147483647", levelsMost, 1)},
        {"one level past the most", LEVEL_CONFIG, levelCount(std::to_string(levelsMost + 1)), {},
         past("GetLevelNumber", std::to_string(levelsMost + 1), levelsMost, 1)},
        {"-5 levels", LEVEL_CONFIG, levelCount("-5"), {}, past("GetLevelNumber", "-5", levelsMost, 1)},
        {"no level", LEVEL_CONFIG, levelCount("0"), {}, past("GetLevelNumber", "0", levelsMost, 1)},
        {"a string of levels", LEVEL_CONFIG, levelCount("'28'"), {}, past("GetLevelNumber", "a string", levelsMost, 1)},
        {"half a level", LEVEL_CONFIG, levelCount("27.5"), {}, past("GetLevelNumber", "27.5", levelsMost, 1)},
        {"no level count", LEVEL_CONFIG, appended(levels, "GetLevelNumber = nil\n"), {},
         "`GetLevelNumber' is not a function"},
        {"2^31-1 foreground animations", LEVEL_CONFIG,
         appended(levels, "function GetForegroundAnimNum(index) return 2147483647 end\n"), lab,
         past("GetForegroundAnimNum", "2147483647", foregroundMost)},
        {"-1 foreground animations", LEVEL_CONFIG,
         appended(levels, "function GetForegroundAnimNum(index) return -1 end\n"), lab,
         past("GetForegroundAnimNum", "-1", foregroundMost)},
        {"2^31-1 sounds in a bank", SOUND_CONFIG,
         appended(sounds, "function GetSFXCount(bank) return 2147483647 end\n"), lab,
         past("GetSFXCount", "2147483647", bankMost)},
        {"2^31-1 swarms for a wound", GAME_CONFIG,
         appended(tuning, "function vulnus_params() return { VULNUS_INTERVAL = 2500, VULNUS_MAX_SWARM = 2147483647 } "
                          "end\n"),
         {"--level", "thorn_02"}, given("vulnus_params", "VULNUS_MAX_SWARM", "2147483647")},
        {"-1 swarms for a honeycomb", GAME_CONFIG,
         appended(tuning, "local honeycomb = honeycomb_params\n"
                          "function honeycomb_params() local t = honeycomb(); t.HONEYCOMB_MAX_SWARM = -1; return t end\n"),
         {"--level", "thorn_01"}, given("honeycomb_params", "HONEYCOMB_MAX_SWARM", "-1")},
        {"a string of sounds in a bank", SOUND_CONFIG,
         appended(sounds, "function GetSFXCount(bank) return 'many' end\n"), menu,
         past("GetSFXCount", "a string", bankMost)},
    });
}

// A loop whose every instruction is slow stays far below the instruction
// limit for minutes, and one call of the string library never returns to the
// instructions at all: the processor time stops both, at the start and in a
// function the game calls as a level loads; the first with the script's
// error and line, the second with the process and the same line without the
// script's line, within the time limit and the watchdog's grace. A loop in a
// coroutine is named at the place of its call, once. A script that grows
// without end is stopped by its memory.
TEST(DamagedScriptRun, AScriptThatOutlastsItsTimeOrMemoryEndsTheRunNamingIt)
{
    const std::string game = test::StagedGameData::original(GAME_CONFIG);
    const std::string sounds = test::StagedGameData::original(SOUND_CONFIG);
    const std::vector<std::string> level = {"--level", "newScrapvale"};
    const std::string soundsLine = std::to_string(nextLine(sounds) + 2);
    const auto soundCount = [&](const std::string& body) {
        return appended(sounds, "local count = GetSFXCount\n"
                                "function GetSFXCount(bank)\n" + body + "\nreturn count(bank) end\n");
    };
    const std::string slowLoop = "local long = string.rep('x', 100000)\n"
                                 "local n = 0\n"
                                 "while true do n = n + 1; local longer = long .. n end\n";
    const std::string backtracks = "local s = string.rep('a', 20000):find('.-.-.-.-b')";
    const std::string pastMemory =
        "ran past the limit of " + std::to_string(lua_tinker::MEMORY_LIMIT_BYTES >> 20) + " MiB of memory";
    // Each runaway past its time is measured against the same run failing
    // at once: the case before it.
    const std::vector<DamagedScript> cases = {
        {"the start failing at once", GAME_CONFIG, "error('at once')\n" + game, {}, "line 1: at once"},
        {"long strings built for ever", GAME_CONFIG, slowLoop + game, {}, "line 3: " + OUTLASTED},
        {"a find that backtracks for ever", GAME_CONFIG, backtracks + "\n" + game, {}, OUTLASTED},
        {"a loop in a wrapped coroutine", GAME_CONFIG,
         "local spin = coroutine.wrap(function() while true do end end)\nspin()\n" + game, {}, "line 2: " + RAN_PAST},
        {"a string doubled for ever", GAME_CONFIG, "local s = 'x'\nwhile true do s = s .. s end\n" + game, {},
         pastMemory},
        {"a sound bank's count failing at once", SOUND_CONFIG, soundCount("error('at once')"), level,
         "line " + soundsLine + ": at once"},
        {"a sound bank's count building long strings for ever", SOUND_CONFIG,
         soundCount("local long = string.rep('x', 100000); while true do local longer = long .. bank end"), level,
         "line " + soundsLine + ": `GetSFXCount' " + OUTLASTED},
        {"a sound bank's count backtracking for ever", SOUND_CONFIG, soundCount(backtracks), level,
         "`GetSFXCount' " + OUTLASTED},
    };
    const std::vector<double> took = expectEachEndsTheRunNamingTheScript(cases);
    ASSERT_EQ(took.size(), cases.size());
    // What the start or the level's loading itself takes varies by a little.
    const double margin = static_cast<double>(test::scaledRunLimit(std::chrono::seconds(1)).count());
    double atOnce = 0.0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        if (cases[i].report.find("at once") != std::string::npos)
            atOnce = took[i];
        if (cases[i].report.find(OUTLASTED) == std::string::npos)
            continue;
        EXPECT_GT(took[i] - atOnce, lua_tinker::TIME_LIMIT_SECONDS - margin);
        EXPECT_LT(took[i] - atOnce, lua_tinker::TIME_LIMIT_SECONDS + lua_tinker::WATCHDOG_GRACE_SECONDS + margin);
    }
}

// Scripts are data that travels with level packs: they reach nothing past
// their state. Each call of what a script may not use ends the start with
// the script's error and line; nothing is run, no file is made or removed,
// and nothing of it reaches standard output.
TEST(DamagedScriptRun, AScriptReachingPastItsStateEndsTheStartNamingIt)
{
    const std::string game = test::StagedGameData::original(GAME_CONFIG);
    const char* const made = "made-by-a-script";
    std::vector<DamagedScript> cases;
    for (const test::ScriptDoor& door : test::scriptDoors())
        cases.push_back({door.call, GAME_CONFIG, std::string(door.call) + "\n" + game, {}, test::shutDoorReport(door)});
    const std::string chunk = "assert(loadstring(string.char(27) .. 'Lua' .. string.char(81, 0, 1, 4, 8, 4, 8, 0)))";
    cases.push_back({chunk, GAME_CONFIG, chunk + "\n" + game, {}, "line 1: a precompiled chunk, not a script"});
    expectEachEndsTheRunNamingTheScript(cases, [&](const test::StagedGameData& folder) {
        EXPECT_FALSE(std::filesystem::exists(folder.root() + "/" + made));
        EXPECT_TRUE(std::filesystem::exists(folder.root() + "/" + LEVEL_CONFIG));
    });
}

// The tuning numbers the screens and the levels are drawn and played by are
// held to what they can work with, at the start, however the game is
// started; the shipped values load in every other run. A level's right and
// bottom edges: at 0 or below the level has no area (the continue screen at
// once, lives lost one after another), past the physics world's edge bodies
// stop and no hero falls below it.
TEST(DamagedScriptRun, ALevelEdgeTheLevelCannotUseEndsTheStartNamingTheScriptAndValue)
{
    const std::string levels = test::StagedGameData::original(LEVEL_CONFIG);
    // The junkyard, level 2 of the table, with one of its edges replaced.
    const auto fringe = [&](const char* key, const char* value) {
        return appended(levels, std::string("local info = GetLevelInfo\n"
                                            "function GetLevelInfo(i) local t = info(i); if i == 2 then t.") +
                                    key + " = " + value + " end; return t end\n");
    };
    const auto report = [](const char* key, const char* value) {
        return std::string("`GetLevelInfo(2)' gave ") + key + " " + value + ", not a whole number from 1 to " +
               std::to_string(Physics::WORLD_EXTENT);
    };
    std::vector<DamagedScript> cases = {
        {"a right fringe of 0", LEVEL_CONFIG, fringe("rightFringe", "0"), {}, report("rightFringe", "0")},
        {"a bottom fringe of -1", LEVEL_CONFIG, fringe("bottomFringe", "-1"), {}, report("bottomFringe", "-1")},
        {"a bottom fringe of 2^31-1", LEVEL_CONFIG, fringe("bottomFringe", "2147483647"), {},
         report("bottomFringe", "2147483647")},
        {"a right fringe of 2^32", LEVEL_CONFIG, fringe("rightFringe", "2^32"), {}, report("rightFringe", "4294967296")},
        {"a right fringe of 1e30", LEVEL_CONFIG, fringe("rightFringe", "1e30"), {}, report("rightFringe", "1e+30")},
        {"a right fringe of half a pixel", LEVEL_CONFIG, fringe("rightFringe", "2400.5"), {},
         report("rightFringe", "2400.5")},
        {"no bottom fringe", LEVEL_CONFIG, fringe("bottomFringe", "nil"), {}, report("bottomFringe", "nothing")},
    };
    for (const std::vector<std::string>& start : test::everyStart("newScrapvale"))
        cases.push_back({"a right fringe of NaN, " + test::startName(start), LEVEL_CONFIG, fringe("rightFringe", "0/0"),
                         start, report("rightFringe", "nan")});
    expectEachEndsTheRunNamingTheScript(cases);
}

// The menu pages' and the HUD's positions are held to the design screen: off
// it the main page's rows are out of sight and the game cannot be started
// from it.
TEST(DamagedScriptRun, AMenuOrHudPositionOffTheScreenEndsTheStartNamingTheScriptAndValue)
{
    const std::string tuning = test::StagedGameData::original(GAME_CONFIG);
    const auto layout = [&](const char* key, const char* value) {
        return appended(tuning, std::string("local layout = user_interface\n"
                                            "function user_interface() local t = layout(); t.") +
                                    key + " = " + value + "; return t end\n");
    };
    const auto report = [](const char* key, const char* value, long long least, long long most) {
        return std::string("`user_interface' gave ") + key + " " + value + ", not a whole number from " +
               std::to_string(least) + " to " + std::to_string(most);
    };
    const int width = SCREEN_WIDTH;
    const int height = SCREEN_HEIGHT;
    const std::vector<std::string> menu = {"--state", "3"};
    expectEachEndsTheRunNamingTheScript({
        {"the main page's rows at -1", GAME_CONFIG, layout("MM_MAINMENU_ITEM_Y", "-1"), menu,
         report("MM_MAINMENU_ITEM_Y", "-1", 0, height)},
        {"the main page's rows at 2^31-1", GAME_CONFIG, layout("MM_MAINMENU_ITEM_Y", "2147483647"), {},
         report("MM_MAINMENU_ITEM_Y", "2147483647", 0, height)},
        {"the main page's rows at 1e30", GAME_CONFIG, layout("MM_MAINMENU_ITEM_X", "1e30"), {},
         report("MM_MAINMENU_ITEM_X", "1e+30", 0, width)},
        {"the main page's rows right of the screen", GAME_CONFIG, layout("MM_MAINMENU_ITEM_X", "1281"), {},
         report("MM_MAINMENU_ITEM_X", "1281", 0, width)},
        {"the main page's title above it", GAME_CONFIG, layout("MM_MAINMENU_TITLE_Y", "-1"), {"--level", "lab_01"},
         report("MM_MAINMENU_TITLE_Y", "-1", 0, height)},
        {"a gap between rows of NaN", GAME_CONFIG, layout("MM_MAINMENU_ITEM_VGAP", "0/0"), {},
         report("MM_MAINMENU_ITEM_VGAP", "nan", 0, height)},
        {"the pause page's rows below the screen", GAME_CONFIG, layout("IGM_MAIN_ITEM_Y", "721"), {},
         report("IGM_MAIN_ITEM_Y", "721", 0, height)},
        {"a row count of NaN", GAME_CONFIG, layout("MM_MAINMENU_MAX_VISIBLE", "0/0"), {},
         report("MM_MAINMENU_MAX_VISIBLE", "nan", INT_MIN, INT_MAX)},
        // The HUD's places are summed with its sprites' sizes: held to the
        // screen, before any level is entered.
        {"the lives left of the screen", GAME_CONFIG, layout("LIFE_1_POS_X", "-1"), {"--level", "lab_01"},
         report("LIFE_1_POS_X", "-1", 0, width)},
        {"the hit points at 2^31-1", GAME_CONFIG, layout("HP_POS_Y", "2147483647"), {},
         report("HP_POS_Y", "2147483647", 0, height)},
        {"the death sequence's hero at NaN", GAME_CONFIG, layout("QEL_POS_X", "0/0"), menu,
         report("QEL_POS_X", "nan", 0, width)},
        {"the monster's gauge below the screen", GAME_CONFIG, layout("HP_SNOT_BUNGEE_OFFSET_Y", "721"), {},
         report("HP_SNOT_BUNGEE_OFFSET_Y", "721", 0, height)},
        {"a blink period of 1e30", GAME_CONFIG, layout("SUBMARINE_FLASH_INTERVAL", "1e30"), {},
         report("SUBMARINE_FLASH_INTERVAL", "1e+30", INT_MIN, INT_MAX)},
    });
}

// What a script's error says stays in its one line: its line ends and a
// terminal's escapes are written as Lua writes them, so that it can neither
// forge a second line of the game's nor restyle the terminal.
TEST(DamagedScriptRun, AScriptsErrorStaysInOneLine)
{
    const std::string game = test::StagedGameData::original(GAME_CONFIG);
    expectEachEndsTheRunNamingTheScript({
        {"line ends and colours", GAME_CONFIG, "error('first\\nsecond\\nthird\\27[31mRED\\27[0m')\n" + game, {},
         "line 1: first\\nsecond\\nthird\\027[31mRED\\027[0m"},
        {"a forged line of the game's", GAME_CONFIG, "error('x\\ngame: data/level_config.lua: fine', 0)\n" + game, {},
         "x\\ngame: data/level_config.lua: fine"},
    });
}

// The game copies no text a script hands it past the most its kind holds:
// a name (a level's, a sound bank's), a path below the game's folder, a
// text (the level's texture list). A longer one ends the run naming the
// script and the field, at the start or as the level is entered; the
// scripts' memory holds it, the game's never copies it.
TEST(DamagedScriptRun, ATextPastWhatItsKindHoldsEndsTheRunNamingTheScriptAndField)
{
    const std::string levels = test::StagedGameData::original(LEVEL_CONFIG);
    const std::string sounds = test::StagedGameData::original(SOUND_CONFIG);
    const auto levelField = [&](const char* key, const char* value) {
        return appended(levels, std::string("local info = GetLevelInfo\n"
                                            "local long = ") +
                                    value + "\nfunction GetLevelInfo(i) local t = info(i); t." + key +
                                    " = long; return t end\n");
    };
    const std::vector<std::string> level = {"--level", "newScrapvale"};
    expectEachEndsTheRunNamingTheScript({
        {"a level's name of 16 MiB", LEVEL_CONFIG, levelField("en_name", "string.rep('x', 2^24)"), {},
         "`GetLevelInfo(1)' gave en_name of 16777216 bytes, more than the 255 a name may hold"},
        {"a level's menu title a byte too long", LEVEL_CONFIG, levelField("menu_title", "string.rep('x', 256)"), {},
         "`GetLevelInfo(1)' gave menu_title of 256 bytes, more than the 255 a name may hold"},
        {"a level's physics map a byte too long", LEVEL_CONFIG, levelField("phy_map", "string.rep('x', 1024)"), level,
         "`GetLevelInfo(2)' gave phy_map of 1024 bytes, more than the 1023 a path may hold"},
        {"a level's sound bank a byte too long", LEVEL_CONFIG, levelField("sound_file", "string.rep('x', 256)"),
         level, "`GetLevelInfo(2)' gave sound_file of 256 bytes, more than the 255 a name may hold"},
        {"a level's textures a byte too long", LEVEL_CONFIG, levelField("qel_textures", "string.rep('x,', 2048)"),
         level, "`GetLevelInfo(2)' gave qel_textures of 4096 bytes, more than the 4095 a text may hold"},
        {"a sound's file a byte too long", SOUND_CONFIG,
         appended(sounds, "function GetSFXFileNames(bank, i) return string.rep('x', 1024) end\n"), level,
         "`GetSFXFileNames(ALL_LEVEL, 1)' returned a path of 1024 bytes, more than the 1023 a path may hold"},
    });
}

// Calls that each keep within their limit of time share a budget: the
// start-up's, a level's loading's and a frame's. The call that spends the
// rest of it ends the run, naming the script and the budget, within the
// budget's seconds of the scripts' time.
TEST(DamagedScriptRun, CallsThatSpendAPhasesBudgetEndTheRunNamingItsScriptAndTheBudget)
{
    const std::string levels = test::StagedGameData::original(LEVEL_CONFIG);
    const std::string sounds = test::StagedGameData::original(SOUND_CONFIG);
    const char* const spin = "local function spin(seconds)\n"
                             "  local start = os.clock()\n"
                             "  while os.clock() - start < seconds do end\n"
                             "end\n";
    const auto slowed = [&](const std::string& script, const char* function) {
        return appended(script, std::string(spin) + "local original = " + function + "\nfunction " + function +
                                    "(...) spin(0.3); return original(...) end\n");
    };
    const auto past = [](const std::string& script, const char* function, const lua_tinker::time_budget& budget) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", budget.seconds);
        return "line " + std::to_string(nextLine(script) + 2) + ": `" + function + "' ran past the budget of " +
               seconds + " seconds of processor time for " + budget.name;
    };
    // At full speed: the splash's seconds before the menu's sounds load pass at once.
    test::TempDir scripts;
    scripts.write("quit_late.txt", "at 60000 quit\n");
    const std::string quitLate = scripts.path("quit_late.txt");
    const std::vector<DamagedScript> cases = {
        {"the level table, read at the start", LEVEL_CONFIG, slowed(levels, "GetLevelInfo"), {},
         past(levels, "GetLevelInfo", lua_tinker::START_UP_BUDGET)},
        {"the menu's sounds, loaded in a frame", SOUND_CONFIG, slowed(sounds, "GetSFXFileNames"),
         {"--script", quitLate}, past(sounds, "GetSFXFileNames", lua_tinker::FRAME_BUDGET)},
        {"a level's sounds, loaded as it loads", SOUND_CONFIG, slowed(sounds, "GetSFXFileNames"),
         {"--level", "newScrapvale"}, past(sounds, "GetSFXFileNames", lua_tinker::LEVEL_LOADING_BUDGET)},
    };
    expectEachEndsTheRunNamingTheScript(cases);
}

// Where the watchdog's timer cannot be made (the process may queue no more
// signals), no script runs unwatched: the start ends naming why.
TEST(DamagedScriptRun, WithoutTheWatchdogsTimerTheStartEndsNamingWhy)
{
    const std::string game = test::StagedGameData::original(GAME_CONFIG);
    DamagedScript unwatched = {"no signal may be queued", GAME_CONFIG, game, {},
                               "cannot be run without a watchdog: timer_create: Resource temporarily unavailable"};
    unwatched.limits = {{RLIMIT_SIGPENDING, 0}};
    expectEachEndsTheRunNamingTheScript({unwatched});
}
