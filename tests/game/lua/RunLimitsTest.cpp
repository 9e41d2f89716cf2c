// The game's state bounds every run wherever its time goes: between
// instructions, behind a script's own pcall, xpcall or coroutine, with its
// hook taken away, inside one call of the string library or in a __gc; and
// the memory it takes. A runaway the interpreter can stop is reported once to
// the sink, naming its script and line; one it cannot ends the process with
// the sink's last line. Either comes within a little more than the run's
// processor time, which the tests shorten.

#include "lua/LuaTinker.h"
#include "ChildProcess.h"
#include "EndsWithin.h"
#include "lua/RunWatchdog.h"
#include "ScriptReports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace {

// Short, so that the table of runaways costs little; the game's own 2 s is
// run by the whole game's tests.
const double SHORT_LIMIT = 0.2;
// What a run may take past its limit: the watchdog's grace, and a process
// of the test program started to die.
const double LATE_BY_AT_MOST = lua_tinker::WATCHDOG_GRACE_SECONDS + 0.5;
// A run the limit failed to stop would go on for hours inside this process;
// this much real time, generous for a busy machine, ends the process naming it.
const std::chrono::seconds REAL_TIME_LIMIT{60};
// A dying run's process starts anew and runs for less than a second of its
// processor time.
const rlim_t DYING_RUN_PROCESSOR_SECONDS = 5;

const std::string PAST_TIME = "ran past the limit of 0.2 seconds of processor time";
const std::string PAST_MEMORY =
    "ran past the limit of " + std::to_string(lua_tinker::MEMORY_LIMIT_BYTES >> 20) + " MiB of memory";

// A pattern that backtracks for hours over 20,000 bytes.
const std::string STUCK = "string.rep('a', 20000)";
const std::string BACKTRACKS = "'.-.-.-.-b'";

// The processor time of the ended child processes, in seconds.
double childrenSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// finalized(f): a userdata whose __gc calls f, as a library of the game's
// could hand a script one.
int finalized(lua_State* L)
{
    lua_newuserdata(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, 1);
    lua_setfield(L, -2, "__gc");
    lua_setmetatable(L, -2);
    return 1;
}

class RunLimits : public testing::Test
{
protected:
    void SetUp() override
    {
        // The dying runs start afresh: no other test's state is in them.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        fresh();
    }

    // A new state with the sink, and no reports.
    void fresh()
    {
        if (L)
            lua_tinker::close_state(L);
        test::scriptReports().clear();
        L = lua_tinker::new_state();
        lua_tinker::set_error_sink(L, &test::SCRIPT_REPORTS);
    }

    void TearDown() override
    {
        lua_tinker::set_time_limit(lua_tinker::TIME_LIMIT_SECONDS);
        lua_tinker::end_budget();
        lua_tinker::close_state(L);
    }

    // Runs the script as data/script.lua; the processor time it took.
    double run(const std::string& script, const std::string& what)
    {
        const test::EndsWithin deadline("the run of " + what, REAL_TIME_LIMIT);
        const double started = lua_tinker::thread_seconds();
        EXPECT_FALSE(lua_tinker::dobuffer(L, script.data(), static_cast<unsigned>(script.size()), "data/script.lua"));
        return lua_tinker::thread_seconds() - started;
    }

    lua_State* L = nullptr;
};

// Where no error can end the run, the process ends at the second expiry
// with the line and status the sink gives, within its time. Without the
// watchdog the process would run for hours: far past its time, in its own
// processor time, SIGXCPU ends it, and in real time its deadline.
void expectEndsTheProcess(const std::function<void()>& runaway, const std::string& line)
{
    const double started = childrenSeconds();
    EXPECT_EXIT(
        {
            rlimit processor{};
            processor.rlim_cur = DYING_RUN_PROCESSOR_SECONDS;
            processor.rlim_max = DYING_RUN_PROCESSOR_SECONDS + 1;
            setrlimit(RLIMIT_CPU, &processor);
            const test::EndsWithin deadline("a runaway the watchdog must end", REAL_TIME_LIMIT);
            runaway();
        },
        testing::ExitedWithCode(test::LAST_LINE_STATUS), "^" + line + "\n$");
    const double took = childrenSeconds() - started;
    EXPECT_GE(took, SHORT_LIMIT);
    EXPECT_LT(took, SHORT_LIMIT + LATE_BY_AT_MOST);
}

} // namespace

TEST_F(RunLimits, ARunawayTheInterpreterCanStopEndsWithItsErrorWithinItsTime)
{
    const struct
    {
        const char* what;
        std::string script;
        std::string report;
    } cases[] = {
        {"a loop of slow instructions",
         "local long = string.rep('x', 100000)\nwhile true do local longer = long .. 'y' end", "line 2: " + PAST_TIME},
        // Each call returns within the grace: the next instruction stops it.
        {"a string doubled by gsub", "local s = 'x'\nwhile true do s = s:gsub('.', '%0%0') end",
         "line 2: " + PAST_TIME},
        {"find behind pcall, in a loop, each find short",
         "while true do\n  pcall(string.find, string.rep('a', 30), " + BACKTRACKS + ")\nend", "line 2: " + PAST_TIME},
        {"a loop behind pcall, in a loop", "while true do\n  pcall(function() while true do end end)\nend",
         "line 2: " + PAST_TIME},
        {"a loop behind xpcall, in a loop",
         "while true do\n  xpcall(function() while true do end end, function(m) return m end)\nend",
         "line 2: " + PAST_TIME},
        {"a loop in a coroutine, resumed in a loop",
         "while true do\n  coroutine.resume(coroutine.create(function() while true do end end))\nend",
         "line 2: " + PAST_TIME},
        // The place is named once, the place of the call.
        {"a loop in a wrapped coroutine", "local spin = coroutine.wrap(function() while true do end end)\nspin()",
         "line 2: " + PAST_TIME},
        {"a loop in a wrapped coroutine behind pcall",
         "local spin = coroutine.wrap(function() while true do end end)\nwhile true do pcall(spin) end",
         "line 2: " + PAST_TIME},
    };
    lua_tinker::set_time_limit(SHORT_LIMIT);
    for (const auto& runaway : cases) {
        SCOPED_TRACE(runaway.what);
        fresh();
        const double took = run(runaway.script, std::string("the runaway ") + runaway.what);
        EXPECT_GE(took, SHORT_LIMIT);
        EXPECT_LT(took, SHORT_LIMIT + LATE_BY_AT_MOST);
        const std::vector<test::ScriptReport>& reports = test::scriptReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].file, "data/script.lua");
        EXPECT_EQ(reports[0].what, runaway.report);
    }
}

// The game's scripts have no debug library (LuaSandbox.h); a state that has
// one is stopped all the same when a script takes the hook away.
TEST_F(RunLimits, ALoopWithoutTheHookEndsWithItsErrorWithinItsTime)
{
    lua_pushcfunction(L, luaopen_debug);
    lua_call(L, 0, 0);
    lua_tinker::set_time_limit(SHORT_LIMIT);
    const double took = run("debug.sethook()\nwhile true do end", "the loop after its hook was removed");
    EXPECT_GE(took, SHORT_LIMIT);
    EXPECT_LT(took, SHORT_LIMIT + LATE_BY_AT_MOST);
    const std::vector<test::ScriptReport>& reports = test::scriptReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].what, "line 2: " + PAST_TIME);
}

// A pattern that backtracks never returns to the instructions, and Lua runs
// no hook in a __gc.
TEST_F(RunLimits, ARunawayNoErrorCanEndEndsTheProcessWithItsLineWithinItsTime)
{
    const struct
    {
        const char* what;
        std::string script;
    } cases[] = {
        {"find", "local s = " + STUCK + "; s:find(" + BACKTRACKS + ")"},
        {"match", "local s = " + STUCK + "\nreturn s:match(" + BACKTRACKS + ")"},
        {"gmatch", "for w in " + STUCK + ":gmatch(" + BACKTRACKS + ") do end"},
        {"gsub", "local s = " + STUCK + "\ns = s:gsub(" + BACKTRACKS + ", '')"},
        {"the old name gfind", "for w in string.gfind(" + STUCK + ", " + BACKTRACKS + ") do end"},
        {"find behind pcall", "pcall(string.find, " + STUCK + ", " + BACKTRACKS + ")"},
        {"a loop in a __gc", "finalized(function() while true do end end)\ncollectgarbage()"},
    };
    lua_tinker::set_time_limit(SHORT_LIMIT);
    for (const auto& runaway : cases) {
        SCOPED_TRACE(runaway.what);
        fresh();
        lua_register(L, "finalized", finalized);
        expectEndsTheProcess([&] { run(runaway.script, runaway.what); }, "ended: data/script\\.lua: " + PAST_TIME);
    }
}

// A function the game calls later is bounded the same way, and named.
TEST_F(RunLimits, AFunctionStuckInALibraryCallWhenTheGameCallsItEndsTheProcessNamingIt)
{
    const std::string script = "function GetSFXCount(bank)\n"
                               "  return #" + STUCK + ":match(" + BACKTRACKS + ")\n"
                               "end\n";
    ASSERT_TRUE(lua_tinker::dobuffer(L, script.data(), static_cast<unsigned>(script.size()), "data/sounds.lua"));
    lua_tinker::set_time_limit(SHORT_LIMIT);
    expectEndsTheProcess([&] { lua_tinker::call<int>(L, "GetSFXCount", 0); },
                         "ended: data/sounds\\.lua: `GetSFXCount' " + PAST_TIME);
}

TEST_F(RunLimits, AScriptThatGrowsWithoutEndIsStoppedAtTheMemoryLimit)
{
    const struct
    {
        const char* what;
        std::string script;
    } cases[] = {
        {"a string doubled by gsub", "local s = 'x'\nwhile true do s = s:gsub('.', '%0%0') end"},
        {"a table of tables in a global", "t = {}\nwhile true do t[#t + 1] = {} end"},
        {"a string repeated 2^31-1 times", "local s = string.rep('x', 2147483647)"},
        {"behind pcall", "local s = 'x'\nwhile true do pcall(function() s = s .. s end) end"},
    };
    // Long enough that the memory is always reached first.
    lua_tinker::set_time_limit(60.0);
    for (const auto& runaway : cases) {
        SCOPED_TRACE(runaway.what);
        fresh();
        run(runaway.script, std::string("the growing script ") + runaway.what);
        const std::vector<test::ScriptReport>& reports = test::scriptReports();
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].file, "data/script.lua");
        // Lua's memory error carries no line.
        EXPECT_NE(reports[0].what.find(PAST_MEMORY), std::string::npos) << reports[0].what;
        // The run's garbage goes; what a global holds stays within the limit.
        lua_gc(L, LUA_GCCOLLECT, 0);
        EXPECT_LE(static_cast<std::size_t>(lua_gc(L, LUA_GCCOUNT, 0)) * 1024, lua_tinker::MEMORY_LIMIT_BYTES);
    }
}

// Scripts that stay within the limits are untouched by them: the catches
// still catch the script's own errors, and memory freed is counted back.
TEST_F(RunLimits, ScriptsWithinTheLimitsRunAsTheLibraryRunsThem)
{
    const std::string script = "local ok, message = pcall(error, 'mine')\n"
                               "assert(not ok and message == 'mine')\n"
                               "local ok2, handled = xpcall(function() error('x', 0) end, function(m) return m .. '!' end)\n"
                               "assert(not ok2 and handled == 'x!')\n"
                               "local co = coroutine.create(function(a) local b = coroutine.yield(a + 1); error(b, 0) end)\n"
                               "local r1, v1 = coroutine.resume(co, 1)\n"
                               "local r2, v2 = coroutine.resume(co, 'late')\n"
                               "assert(r1 and v1 == 2 and not r2 and v2 == 'late')\n"
                               "for i = 1, 40 do local big = string.rep('y', 1000000) end\n"
                               "done = true\n";
    // Only the memory limit is asked about: the 40 MB of repeats take more
    // than the time limit of processor time in a checked build.
    lua_tinker::set_time_limit(60.0);
    ASSERT_TRUE(lua_tinker::dobuffer(L, script.data(), static_cast<unsigned>(script.size()), "data/fine.lua"));
    EXPECT_TRUE(test::scriptReports().empty()) << test::scriptReports()[0].what;
    lua_getglobal(L, "done");
    EXPECT_TRUE(lua_toboolean(L, -1));
    lua_pop(L, 1);
}

// Calls that each keep within their limit share the budget in force: the
// call that passes its end fails naming it, every call after it fails at
// once, and a new budget starts afresh. Only the runs' time counts.
TEST_F(RunLimits, CallsThatEachKeepWithinTheirLimitEndAtTheBudgetsEnd)
{
    const lua_tinker::time_budget budget = {"the test", 0.3};
    const std::string script = "function spin(seconds)\n"
                               "  local start = os.clock()\n"
                               "  while os.clock() - start < seconds do end\n"
                               "  return 1\n"
                               "end\n";
    const auto runScript = [&] {
        fresh();
        ASSERT_TRUE(lua_tinker::dobuffer(L, script.data(), static_cast<unsigned>(script.size()), "data/spin.lua"));
    };
    const test::EndsWithin deadline("the calls within a budget", REAL_TIME_LIMIT);
    lua_tinker::set_time_limit(SHORT_LIMIT);
    lua_tinker::begin_budget(budget);
    runScript();
    EXPECT_EQ(lua_tinker::call<int>(L, "spin", 0.12), 1);
    // Outside the runs: not counted.
    const double idle = lua_tinker::thread_seconds();
    while (lua_tinker::thread_seconds() - idle < 0.3) {
    }
    EXPECT_EQ(lua_tinker::call<int>(L, "spin", 0.12), 1);
    ASSERT_TRUE(test::scriptReports().empty()) << test::scriptReports()[0].what;
    const double started = lua_tinker::thread_seconds();
    EXPECT_EQ(lua_tinker::call<int>(L, "spin", 0.12), 0);
    const double took = lua_tinker::thread_seconds() - started;
    EXPECT_GT(took, 0.03);
    EXPECT_LT(took, 0.12);
    ASSERT_EQ(test::scriptReports().size(), 1u);
    EXPECT_EQ(test::scriptReports()[0].file, "data/spin.lua");
    EXPECT_EQ(test::scriptReports()[0].what,
              "line 3: `spin' ran past the budget of 0.3 seconds of processor time for the test");

    // Spent: no run starts, a chunk's as a call's.
    fresh();
    EXPECT_FALSE(lua_tinker::dobuffer(L, script.data(), static_cast<unsigned>(script.size()), "data/spin.lua"));
    ASSERT_EQ(test::scriptReports().size(), 1u);
    EXPECT_EQ(test::scriptReports()[0].file, "data/spin.lua");
    EXPECT_EQ(test::scriptReports()[0].what, "ran past the budget of 0.3 seconds of processor time for the test");

    lua_tinker::begin_budget(budget);
    runScript();
    EXPECT_EQ(lua_tinker::call<int>(L, "spin", 0.12), 1);
    EXPECT_TRUE(test::scriptReports().empty()) << test::scriptReports()[0].what;
}

// Where no error can end the run, the budget's end ends the process with
// the line naming it.
TEST_F(RunLimits, ARunStuckInALibraryCallAtTheBudgetsEndEndsTheProcessNamingTheBudget)
{
    lua_tinker::set_time_limit(2.0);
    lua_tinker::begin_budget({"the test", SHORT_LIMIT});
    expectEndsTheProcess([&] { run("local s = " + STUCK + "; s:find(" + BACKTRACKS + ")", "a stuck find"); },
                         "ended: data/script\\.lua: ran past the budget of 0\\.2 seconds of processor time for the test");
}

// A process that may queue no more signals has no timer for the watchdog:
// no run starts, and the script is told why.
TEST_F(RunLimits, WithoutTheWatchdogsTimerNoRunStarts)
{
    const std::string report = test::askedInAChild(
        [&] {
            const rlimit none = {0, 0};
            if (setrlimit(RLIMIT_SIGPENDING, &none) != 0)
                return std::string("<no limit set>");
            fresh();
            const std::string script = "ran = true\nwhile true do end";
            lua_tinker::dobuffer(L, script.data(), static_cast<unsigned>(script.size()), "data/script.lua");
            lua_getglobal(L, "ran");
            const bool ran = lua_toboolean(L, -1);
            return (ran ? "ran; " : "") + test::scriptReports().at(0).file + ": " + test::scriptReports().at(0).what;
        },
        std::chrono::seconds(60));
    EXPECT_EQ(report, "data/script.lua: cannot be run without a watchdog: timer_create: Resource temporarily unavailable");
}
