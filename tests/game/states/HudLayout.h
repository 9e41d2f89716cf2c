#pragma once

// The HUD's layout as the generated game_config.lua gives it, read into the
// HUD's statics. Run in a folder with the generated data/.

#include "ai/framework/LuaTuning.h"
#include "common/runtime/LuaScript.h"
#include "states/UInterface.h"

#include <gtest/gtest.h>
#include <lua.hpp>

namespace test {

inline void readHudLayout()
{
    L = luaL_newstate();
    luaL_openlibs(L);
    ASSERT_EQ(luaL_dofile(L, "data/game_config.lua"), 0) << lua_tostring(L, -1);
    g_bForceRefreshLua = true;
    UInterface::RefreshLua();
    g_bForceRefreshLua = false;
    lua_close(L);
    L = nullptr;
}

} // namespace test
