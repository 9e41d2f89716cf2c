#pragma once

// A level table made by the test instead of the level script: one level per
// name, a main level starting at every name without '@'. Release it with
// releaseLevelTable(). Or the one the build generated (GeneratedLevelTable).

#include "common/runtime/LuaScript.h"
#include "states/Game.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

namespace test {

inline void useLevelTable(const std::vector<std::wstring>& names)
{
    Game::ReleaseLevelInfo();
    const int count = static_cast<int>(names.size());
    Game::m_totalLevelNumber = count;
    Game::m_pAllLevelNames = new vuz::core::stringw[count];
    Game::m_pAllLevelMenuTitles = new vuz::core::stringw[count];
    Game::m_pAllLevelMenuAnimIDs = new int[count];
    Game::m_mainLevelStartIndex = new int[count];
    Game::m_mainLevelCount = 0;
    for (int i = 0; i < count; ++i) {
        Game::m_pAllLevelNames[i] = names[static_cast<size_t>(i)].c_str();
        Game::m_pAllLevelMenuTitles[i] = names[static_cast<size_t>(i)].c_str();
        Game::m_pAllLevelMenuAnimIDs[i] = 0;
        if (Game::IsLevelSelectable(i))
            Game::m_mainLevelStartIndex[Game::m_mainLevelCount++] = i;
    }
}

// The tuning and level scripts the build generated, run in the game's Lua
// state, and the level table read from them as at start-up, so that levels
// can be entered from it; the table and the state go with this object.
class GeneratedLevelTable
{
public:
    GeneratedLevelTable() : Previous(L)
    {
        Game::ReleaseLevelInfo();
        Game::m_curLevelId = -1;
        L = luaL_newstate();
        luaL_openlibs(L);
        bool ran = true;
        for (const char* name : {"/game_config.lua", "/level_config.lua"}) {
            const std::string script = std::string(GAME_DATA_DIR) + name;
            ran = ran && luaL_dofile(L, script.c_str()) == 0;
        }
        EXPECT_TRUE(ran) << lua_tostring(L, -1);
        if (ran)
            Game::InitLevelInfo();
    }
    ~GeneratedLevelTable()
    {
        Game::ReleaseLevelInfo();
        Game::m_totalLevelNumber = 0;
        Game::m_curLevelId = -1;
        lua_close(L);
        L = Previous;
    }
    GeneratedLevelTable(const GeneratedLevelTable&) = delete;
    GeneratedLevelTable& operator=(const GeneratedLevelTable&) = delete;

private:
    lua_State* Previous;
};

inline void releaseLevelTable()
{
    Game::ReleaseLevelInfo();
    Game::m_totalLevelNumber = 0;
    Game::m_mainLevelCount = 0;
}

} // namespace test
