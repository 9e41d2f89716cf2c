// A state with an error sink: each script error reaches the sink once, naming
// the script and the line where the binding can tell, nothing is printed and
// nothing stops; from then on the state runs nothing, so that no value read
// afterwards comes from a failed script.

#include "lua/LuaTinker.h"
#include "lua/LuaTinkerExt.h"
#include "ScriptReports.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

std::vector<test::ScriptReport>& g_reports = test::scriptReports();

const lua_tinker::error_sink& COLLECTOR = test::SCRIPT_REPORTS;

// Two scripts as the game names them; the calls count themselves in `calls`.
const char* const kTuning = "calls = 0\n"
                            "function tuning() calls = calls + 1; return { SPEED = 7 } end\n"
                            "function broken() calls = calls + 1; local t = nil; return t.x end\n"
                            "function spin() calls = calls + 1; while true do end end\n"
                            "function thrower() calls = calls + 1; error({}) end\n";
const char* const kTables = "outer = { inner = {} }\n"
                            "function outer.inner.get(self) calls = calls + 1; return self.value + 1 end\n"
                            "function outer.inner.fail() calls = calls + 1; error('inner broke') end\n";

class ErrorSink : public testing::Test
{
protected:
    void SetUp() override
    {
        testing::internal::CaptureStdout();
        fresh();
    }

    void TearDown() override
    {
        lua_close(L);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing is printed";
    }

    // A new state with the sink and both scripts run.
    void fresh()
    {
        if (L)
            lua_close(L);
        g_reports.clear();
        L = luaL_newstate();
        luaL_openlibs(L);
        lua_tinker::set_error_sink(L, &COLLECTOR);
        ASSERT_TRUE(run("data/tuning.lua", kTuning));
        ASSERT_TRUE(run("data/tables.lua", kTables));
    }

    bool run(const char* script, const std::string& text)
    {
        return lua_tinker::dobuffer(L, text.data(), static_cast<unsigned>(text.size()), script);
    }

    int calls()
    {
        lua_getglobal(L, "calls");
        return lua_tinker::pop<int>(L);
    }

    lua_State* L = nullptr;
};

TEST_F(ErrorSink, ACallThatFailsIsReportedOnceInItsScriptAndReadsNil)
{
    const std::string ranPast =
        "ran past the limit of " + std::to_string(lua_tinker::INSTRUCTION_LIMIT) + " instructions";
    const struct
    {
        const char* path;
        test::ScriptReport report;
    } cases[] = {
        {"broken", {"data/tuning.lua", "line 3: attempt to index local 't' (a nil value)"}},
        {"spin", {"data/tuning.lua", "line 4: `spin' " + ranPast}},
        {"thrower", {"data/tuning.lua", "(error value of type table)"}},
        {"outer.inner.fail", {"data/tables.lua", "line 3: inner broke"}},
        {"outer.inner:get",
         {"data/tables.lua", "line 2: attempt to perform arithmetic on field 'value' (a nil value)"}},
        // No script defined these: the binding cannot tell whose they are.
        {"nowhere", {"<none>", "`nowhere' is not a function"}},
        {"outer.nothing.get", {"<none>", "`outer.nothing' is not a table"}},
        {"outer.inner.none", {"<none>", "`outer.inner.none' is not a function"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        fresh();
        lua_pushstring(L, "held by the caller");
        const int before = calls();
        {
            lua_tinker::table result = lua_tinker_ext::call<lua_tinker::table>(L, c.path);
            EXPECT_FALSE(result.is_valid());
            EXPECT_EQ(result.get<int>("SPEED"), 0);
        }
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].file, c.report.file);
        EXPECT_EQ(g_reports[0].what, c.report.what);
        EXPECT_TRUE(lua_tinker::has_failed(L));
        ASSERT_EQ(lua_gettop(L), 1);
        EXPECT_STREQ(lua_tostring(L, 1), "held by the caller");

        // Nothing runs any more, and nothing more is reported.
        const int after = calls();
        EXPECT_LE(after - before, 1);
        EXPECT_EQ(lua_tinker::call<int>(L, "tuning"), 0);
        EXPECT_EQ(lua_tinker_ext::call<int>(L, c.path), 0);
        EXPECT_EQ(lua_tinker::call<const char*>(L, "tuning"), nullptr);
        EXPECT_FALSE(run("data/later.lua", "calls = 100"));
        EXPECT_EQ(calls(), after);
        EXPECT_EQ(g_reports.size(), 1u);
        lua_settop(L, 0);
    }
}

TEST_F(ErrorSink, AChunkThatFailsIsReportedWithItsScriptAndRunsNoFurther)
{
    const std::string ranPast =
        "ran past the limit of " + std::to_string(lua_tinker::INSTRUCTION_LIMIT) + " instructions";
    const struct
    {
        const char* text;
        test::ScriptReport report;
    } cases[] = {
        {"x = = 1", {"data/chunk.lua", "line 1: unexpected symbol near '='"}},
        {"calls = 50\n\nwhile true do end\ncalls = 60", {"data/chunk.lua", "line 3: " + ranPast}},
        {"calls = 50\nerror('stop here', 0)\ncalls = 60", {"data/chunk.lua", "stop here"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        fresh();
        EXPECT_FALSE(run("data/chunk.lua", c.text));
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].file, c.report.file);
        EXPECT_EQ(g_reports[0].what, c.report.what);
        EXPECT_NE(calls(), 60);
        EXPECT_EQ(lua_gettop(L), 0);
        EXPECT_EQ(lua_tinker::call<int>(L, "tuning"), 0) << "the state runs nothing more";
    }
}

TEST_F(ErrorSink, CallsThatSucceedAreUntouched)
{
    EXPECT_EQ(lua_tinker_ext::call<lua_tinker::table>(L, "tuning").get<int>("SPEED"), 7);
    EXPECT_EQ(lua_tinker::call<int>(L, "tuning"), 0) << "a table read as a number";
    EXPECT_EQ(calls(), 2);
    EXPECT_TRUE(g_reports.empty());
    EXPECT_FALSE(lua_tinker::has_failed(L));
    EXPECT_EQ(lua_gettop(L), 0);
}

// What the game reads of a table or of the globals may run a script's
// __index: a failure or a runaway there is reported as a call's is, and the
// read is nil; an __index table is read through as a script reads it.
TEST_F(ErrorSink, AReadThatRunsAMetamethodIsReportedAsACallIs)
{
    const std::string ranPast =
        "ran past the limit of " + std::to_string(lua_tinker::INSTRUCTION_LIMIT) + " instructions";
    const char* const kMeta = "function inherits() return setmetatable({}, { __index = { SPEED = 9 } }) end\n"
                              "function refuses() return setmetatable({}, { __index = function(t, k)\n"
                              "  error('no ' .. k) end }) end\n"
                              "local spin = { __index = function() while true do end end }\n"
                              "function spins() return setmetatable({}, spin) end\n"
                              "function globalsSpin() setmetatable(_G, spin) end\n";
    const struct
    {
        const char* what;
        std::function<int(lua_State*)> read;
        test::ScriptReport report;
    } cases[] = {
        {"a key of a table whose __index fails",
         [](lua_State* L) { return lua_tinker::call<lua_tinker::table>(L, "refuses").get<int>("SPEED"); },
         {"data/meta.lua", "line 3: no SPEED"}},
        {"a key of a table whose __index never ends",
         [](lua_State* L) { return lua_tinker::call<lua_tinker::table>(L, "spins").get<int>("SPEED"); },
         {"data/meta.lua", "line 4: " + ranPast}},
        {"a missing global, the globals' __index never ending",
         [](lua_State* L) {
             lua_tinker::call<void>(L, "globalsSpin");
             return lua_tinker::call<int>(L, "missing");
         },
         {"data/meta.lua", "line 4: " + ranPast}},
        {"a missing table of a path, the same",
         [](lua_State* L) {
             lua_tinker::call<void>(L, "globalsSpin");
             return lua_tinker_ext::call<int>(L, "missing.get");
         },
         {"data/meta.lua", "line 4: " + ranPast}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fresh();
        ASSERT_TRUE(run("data/meta.lua", kMeta));
        EXPECT_EQ(lua_tinker::call<lua_tinker::table>(L, "inherits").get<int>("SPEED"), 9);
        EXPECT_TRUE(g_reports.empty());
        EXPECT_EQ(c.read(L), 0);
        ASSERT_EQ(g_reports.size(), 1u);
        EXPECT_EQ(g_reports[0].file, c.report.file);
        EXPECT_EQ(g_reports[0].what, c.report.what);
        EXPECT_TRUE(lua_tinker::has_failed(L));
        lua_settop(L, 0);
    }
}

} // namespace

namespace {

// Answers no for its first `checks` questions, yes from then on.
int g_checksBeforeStop = 0;
bool stopAfterChecks() { return g_checksBeforeStop-- <= 0; }

} // namespace

// A stop requested from outside (a signal) ends a run that would never end,
// between its instructions, and any run begun afterwards before it starts.
TEST_F(ErrorSink, AStopRequestEndsARunThatNeverEndsAndRunsNothingMore)
{
    lua_tinker::set_stop_request(stopAfterChecks);
    g_checksBeforeStop = 3; // the run starts, then stops on its hooks
    const int before = calls();
    EXPECT_EQ(lua_tinker::call<int>(L, "spin"), 0);
    EXPECT_EQ(calls(), before + 1) << "it ran";
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].file, "data/tuning.lua");
    EXPECT_EQ(g_reports[0].what, "stopped: the program is ending");

    // Before it runs at all: a chunk of a fresh state.
    g_checksBeforeStop = 1000000;
    fresh();
    g_checksBeforeStop = 0;
    EXPECT_FALSE(run("data/later.lua", "calls = 100"));
    EXPECT_EQ(calls(), 0);
    ASSERT_EQ(g_reports.size(), 1u);
    EXPECT_EQ(g_reports[0].file, "data/later.lua");
    EXPECT_EQ(g_reports[0].what, "stopped: the program is ending");
    EXPECT_EQ(lua_gettop(L), 0);
    lua_tinker::set_stop_request(nullptr);
}
