#pragma once

// The tuning tables of the project's configuration script as the game reads
// them: the table an expression over game_config.lua gives, such as
// "fire_params()" or "weapon_damage_table().attackhero".

#include "ProjectSprites.h"

#include <lua.hpp>

#include <map>
#include <string>

namespace test {

struct ConfigTable
{
    // -1 when the script or the table is missing.
    int KeyCount = -1;
    // The keys whose values are numbers.
    std::map<std::string, double> Numbers;
};

inline ConfigTable configTable(const std::string& expression)
{
    ConfigTable out;
    const auto file = projectData().find("game_config.lua");
    if (file == projectData().end())
        return out;
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    const std::string script(file->second.begin(), file->second.end());
    if (luaL_dostring(L, (script + "\nreturn " + expression).c_str()) == 0 && lua_istable(L, -1)) {
        out.KeyCount = 0;
        for (lua_pushnil(L); lua_next(L, -2) != 0; lua_pop(L, 1)) {
            ++out.KeyCount;
            if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
                out.Numbers[lua_tostring(L, -2)] = lua_tonumber(L, -1);
        }
    }
    lua_close(L);
    return out;
}

// What the hero's damage table gives the enemy attack of that key; -1 when
// it has no such number.
inline double attackHeroDamage(const std::string& key)
{
    const ConfigTable attacks = configTable("weapon_damage_table().attackhero");
    const auto found = attacks.Numbers.find(key);
    return found == attacks.Numbers.end() ? -1.0 : found->second;
}

} // namespace test
