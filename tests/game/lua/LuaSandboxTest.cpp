// The game's state keeps the plain computing functions a level pack's
// scripts may use, loadstring of text among them, and nothing else: what a
// script can reach is on the sandbox's list, and every door out of the state
// is shut (a run of the whole game calls each: DamagedScriptsRunTest).

#include "lua/LuaSandbox.h"
#include "lua/LuaTinker.h"
#include "ChildProcess.h"
#include "ReachableFunctions.h"
#include "ScriptDoors.h"
#include "ScriptReports.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

int writeChunk(lua_State*, const void* bytes, size_t size, void* chunk)
{
    static_cast<std::string*>(chunk)->append(static_cast<const char*>(bytes), size);
    return 0;
}

// A Lua string literal of any bytes.
std::string luaLiteral(const std::string& bytes)
{
    std::string literal = "\"";
    for (unsigned char c : bytes)
        literal += "\\" + std::to_string(c);
    return literal + "\"";
}

class LuaSandbox : public testing::Test
{
protected:
    void SetUp() override { fresh(); }

    void TearDown() override { lua_tinker::close_state(L); }

    // A new state with the sink, and no reports.
    void fresh()
    {
        if (L)
            lua_tinker::close_state(L);
        test::scriptReports().clear();
        L = lua_tinker::new_state();
        lua_tinker::set_error_sink(L, &test::SCRIPT_REPORTS);
    }

    bool run(const std::string& script)
    {
        return lua_tinker::dobuffer(L, script.data(), static_cast<unsigned>(script.size()), "data/script.lua");
    }

    lua_State* L = nullptr;
};

} // namespace

TEST_F(LuaSandbox, WhatAScriptMayUseRuns)
{
    const std::string script =
        "local words = {}\n"
        "for w in ('b a c'):gmatch('%a') do words[#words + 1] = w:upper() end\n"
        "table.sort(words)\n"
        "assert(table.concat(words, ',') == 'A,B,C')\n"
        "assert(('@x'):gsub('^@', '') == 'x' and string.format('%03d', 7) == '007')\n"
        "assert(math.floor(math.sqrt(17)) == 4 and math.max(1, 5) == 5)\n"
        "assert(type(os.clock()) == 'number' and type(os.time()) == 'number')\n"
        "assert(os.date('!%Y', 0) == '1970' and os.difftime(5, 2) == 3)\n"
        "local co = coroutine.wrap(function(a) coroutine.yield(a * 2) end)\n"
        "assert(co(21) == 42)\n"
        "assert(loadstring('return 1 + 1')() == 2)\n"
        "local t = setmetatable({}, { __index = function(_, k) return k .. '!' end })\n"
        "assert(t.hi == 'hi!' and rawget(t, 'hi') == nil and select('#', unpack({1, 2})) == 2)\n"
        "assert(tostring(tonumber('0x10')) == '16' and next({}) == nil)\n"
        "done = true\n";
    ASSERT_TRUE(run(script)) << test::scriptReports()[0].what;
    lua_getglobal(L, "done");
    EXPECT_TRUE(lua_toboolean(L, -1));
}

// Lua 5.1 does not check a precompiled chunk well enough to run a crafted one.
TEST_F(LuaSandbox, LoadstringRefusesAPrecompiledChunk)
{
    lua_State* compiler = luaL_newstate();
    std::string chunk;
    ASSERT_EQ(luaL_loadstring(compiler, "ran = true"), 0);
    lua_dump(compiler, writeChunk, &chunk);
    lua_close(compiler);

    const std::string script = "local f, why = loadstring(" + luaLiteral(chunk) + ")\n"
                               "assert(f == nil and why == 'a precompiled chunk, not a script')\n"
                               "done = true\n";
    ASSERT_TRUE(run(script)) << test::scriptReports()[0].what;
    lua_getglobal(L, "ran");
    EXPECT_TRUE(lua_isnil(L, -1));
}

// What the sandbox's list keeps, read in the state: the functions at its
// names, or all of a library kept whole.
std::set<const void*> keptFunctions(lua_State* L)
{
    std::set<const void*> kept;
    const auto keep = [&] {
        if (lua_isfunction(L, -1))
            kept.insert(lua_topointer(L, -1));
        lua_pop(L, 1);
    };
    for (std::size_t i = 0; i < lua_tinker::SANDBOX_LIBRARY_COUNT; ++i) {
        const lua_tinker::kept_library& library = lua_tinker::SANDBOX_LIBRARIES[i];
        test::pushByName(L, *library.table ? library.table : "_G");
        if (!lua_istable(L, -1)) {
            ADD_FAILURE() << "the library " << library.table << " is not open";
            lua_pop(L, 1);
            continue;
        }
        if (library.names) {
            for (const char* const* name = library.names; *name; ++name) {
                lua_getfield(L, -1, *name);
                keep();
            }
        } else {
            lua_pushnil(L);
            while (lua_next(L, -2))
                keep();
        }
        lua_pop(L, 1);
    }
    return kept;
}

TEST_F(LuaSandbox, AScriptReachesOnlyTheFunctionsTheSandboxKeeps)
{
    const std::map<const void*, std::string> reachable = test::reachableFunctions(L);
    ASSERT_GT(reachable.size(), 50u) << "the walk found the libraries";
    const std::set<const void*> kept = keptFunctions(L);
    std::set<std::string> unkept;
    for (const auto& [function, path] : reachable)
        if (!kept.count(function))
            unkept.insert(path);
    for (const std::string& path : unkept)
        ADD_FAILURE() << path << " is reachable, and the sandbox keeps it nowhere";
}

// Each door exists in Lua's own libraries, and not in the game's state.
TEST_F(LuaSandbox, EveryDoorOutOfTheStateIsShut)
{
    lua_State* full = luaL_newstate();
    luaL_openlibs(full);
    for (const test::ScriptDoor& door : test::scriptDoors()) {
        test::pushByName(full, door.name);
        EXPECT_FALSE(lua_isnil(full, -1)) << door.name << " is no door of Lua's libraries";
        lua_pop(full, 1);
        test::pushByName(L, door.name);
        EXPECT_TRUE(lua_isnil(L, -1)) << door.name << " is open to the game's scripts";
        lua_pop(L, 1);
    }
    lua_close(full);
}

// The library counts the range in an int: past 2^31 values its check of the
// stack's room was lost, and the stack was written past its end.
TEST_F(LuaSandbox, UnpackGivesItsRangeOrRefusesOneTheStackCannotTake)
{
    const struct
    {
        const char* call;
        const char* results; // or the error
    } cases[] = {
        {"unpack({1, 2, 3})", "1,2,3"},
        {"unpack({1, 2, 3}, 2)", "2,3"},
        {"unpack({1, 2, 3}, '2', 4)", "2,3,nil"},
        {"unpack({1, 2, 3}, 3, 2)", ""},
        {"unpack({[-1] = 'a', [0] = 'b'}, -1, 0)", "a,b"},
        {"unpack({1, 2, 3}, 2.9, 3.5)", "2,3"},
        {"unpack({}, 2^53, 2^53)", "nil"},
        {"unpack({}, 1/0, 1)", ""},
        {"unpack({}, 0, 2^31 - 1)", "line 1: too many results to unpack"},
        {"unpack({}, -2^31, 2^31 - 1)", "line 1: too many results to unpack"},
        {"unpack({}, -2^53, 2^53)", "line 1: too many results to unpack"},
        {"unpack({}, 1, 8000)", "line 1: too many results to unpack"},
        {"unpack({}, -1/0, 1)", "line 1: too many results to unpack"},
        {"unpack({}, 0/0, 1)", "line 1: too many results to unpack"},
        {"unpack({}, 1, 0/0)", "line 1: too many results to unpack"},
        {"unpack(nil)", "line 1: bad argument #1 to 'unpack' (table expected, got nil)"},
        {"unpack({}, 'x')", "line 1: bad argument #2 to 'unpack' (number expected, got string)"},
    };
    // A child for each, so that a crash fails the case, not the tests.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const std::string script = "local r = {n = select('#', " + std::string(c.call) + "), " + c.call + "}\n"
                                   "local t = {}\n"
                                   "for i = 1, r.n do t[i] = tostring(r[i]) end\n"
                                   "results = table.concat(t, ',')\n";
        const std::string answer = test::askedInAChild(
            [&] {
                fresh();
                if (!run(script))
                    return test::scriptReports()[0].what;
                lua_getglobal(L, "results");
                return std::string(lua_tostring(L, -1));
            },
            std::chrono::seconds(30));
        EXPECT_EQ(answer, c.results);
    }
    // As many as the stack takes.
    fresh();
    ASSERT_TRUE(run("n = select('#', unpack({}, 1, 7900))")) << test::scriptReports()[0].what;
    lua_getglobal(L, "n");
    EXPECT_EQ(lua_tointeger(L, -1), 7900);
}
