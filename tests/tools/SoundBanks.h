#pragma once

// The sounds a level loads besides "ALL_LEVEL", as the generated sound
// script's bank functions give them.

#include "ProjectSprites.h"

#include <lua.hpp>

#include <set>
#include <string>
#include <vector>

namespace test {

// Empty when the script is missing or fails.
inline std::set<std::string> levelBankSounds(const std::string& level)
{
    std::set<std::string> sounds;
    const auto file = projectData().find("sound_config.lua");
    if (file == projectData().end())
        return sounds;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string script(file->second.begin(), file->second.end());
    const std::string query = "\nlocal out = {} for i = 1, GetSFXCount('" + level
        + "') do out[#out + 1] = GetSFXFileNames('" + level + "', i) end return out";
    if (luaL_dostring(L, (script + query).c_str()) == 0 && lua_istable(L, -1))
        for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1))
            if (lua_type(L, -1) == LUA_TSTRING)
                sounds.insert(lua_tostring(L, -1));
    lua_close(L);
    return sounds;
}

// Each sound of the list that a level's bank lacks, as "level: sound".
inline std::vector<std::string> soundsMissingFrom(const std::vector<std::string>& levels,
                                                  const std::vector<std::string>& sounds)
{
    std::vector<std::string> missing;
    for (const std::string& level : levels) {
        const std::set<std::string> bank = levelBankSounds(level);
        for (const std::string& sound : sounds)
            if (!bank.count(sound))
                missing.push_back(level + ": " + sound);
    }
    return missing;
}

} // namespace test
