// The game's state keeps the plain computing functions a level pack's
// scripts may use, loadstring of text among them; the calls that reach past
// the state are refused in runs of the whole game (DamagedScriptsRunTest).

#include "lua/LuaTinker.h"
#include "ScriptReports.h"

#include <gtest/gtest.h>

#include <string>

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
    void SetUp() override
    {
        test::scriptReports().clear();
        L = lua_tinker::new_state();
        lua_tinker::set_error_sink(L, &test::SCRIPT_REPORTS);
    }

    void TearDown() override { lua_tinker::close_state(L); }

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
