// The game's own configuration scripts, as the build generates them, run
// far below the instruction limit that stops a runaway script.

#include "common/base/SafeDelete.h"
#include "common/runtime/LuaScript.h"
#include "common/runtime/Root.h"
#include "lua/LuaTinker.h"

#include "game/GeneratedData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

long long g_instructions = 0;

void countInstruction(lua_State*, lua_Debug*) { ++g_instructions; }

class GeneratedScriptsLimit : public testing::Test
{
protected:
    void SetUp() override { Folder.Enter(); }
    void TearDown() override
    {
        ReleaseLua();
        Folder.Leave();
        SAFE_DELETE(Root::Instance());
    }

    test::GameDataFolder Folder;
};

TEST_F(GeneratedScriptsLimit, TheScriptsAndEveryFunctionTheyDefineRunFarBelowTheLimit)
{
    // The game's start: all three run under the limit.
    ASSERT_TRUE(InitLua());

    // Counted one by one in a state of their own, each chunk and then each
    // global function, called once without arguments (errors are fine here:
    // a function that needs its arguments stops early).
    lua_State* state = luaL_newstate();
    luaL_openlibs(state);
    lua_sethook(state, countInstruction, LUA_MASKCOUNT, 1);
    long long most = 0;
    std::string which;
    for (const char* script : {"data/game_config.lua", "data/level_config.lua", "data/sound_config.lua"}) {
        g_instructions = 0;
        ASSERT_EQ(luaL_loadfile(state, script), 0) << script;
        ASSERT_EQ(lua_pcall(state, 0, 0, 0), 0) << lua_tostring(state, -1);
        if (g_instructions > most) {
            most = g_instructions;
            which = script;
        }
    }
    std::vector<std::string> functions;
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX)) {
        if (lua_type(state, -2) == LUA_TSTRING && lua_isfunction(state, -1) && !lua_iscfunction(state, -1))
            functions.push_back(lua_tostring(state, -2));
        lua_pop(state, 1);
    }
    EXPECT_GT(functions.size(), 20u);
    for (const std::string& name : functions) {
        g_instructions = 0;
        lua_getglobal(state, name.c_str());
        lua_pcall(state, 0, 0, 0);
        lua_settop(state, 0);
        if (g_instructions > most) {
            most = g_instructions;
            which = name;
        }
    }
    lua_close(state);
    RecordProperty("most_instructions", std::to_string(most) + " (" + which + ")");
    EXPECT_LT(most * 1000, lua_tinker::INSTRUCTION_LIMIT) << which << " takes " << most;
}

} // namespace
