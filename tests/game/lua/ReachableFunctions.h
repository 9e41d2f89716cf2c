#pragma once

// Everything a script can reach from its state, found as a script finds it:
// from its globals and the strings' metatable on, through every table's keys
// and values, every metatable getmetatable shows and every function's
// environment. The walk runs in the state itself, with what the state gives.

#include <lua.hpp>

#include <map>
#include <string>

namespace test {

// The functions among it, each by the first path the walk found to it
// ("pairs", "string.find", "getmetatable(io.stdout).close").
inline std::map<const void*, std::string> reachableFunctions(lua_State* L)
{
    static const char* const WALK =
        "local seen, queue, found = {}, {}, {}\n"
        "local function reach(value, path)\n"
        "  local kind = type(value)\n"
        "  if kind ~= 'table' and kind ~= 'function' and kind ~= 'userdata' and kind ~= 'thread' then return end\n"
        "  if seen[value] then return end\n"
        "  seen[value] = path\n"
        "  queue[#queue + 1] = value\n"
        "  if kind == 'function' then found[value] = path end\n"
        "end\n"
        "reach(getfenv(0), '_G')\n"
        "reach(getmetatable(''), \"getmetatable('')\")\n"
        "local i = 1\n"
        "while queue[i] do\n"
        "  local value = queue[i]\n"
        "  local path = seen[value]\n"
        "  i = i + 1\n"
        "  if type(value) == 'table' then\n"
        "    for k, v in next, value do\n"
        "      local name = type(k) == 'string' and k or '[' .. tostring(k) .. ']'\n"
        "      reach(k, path .. '[key ' .. name .. ']')\n"
        "      reach(v, path == '_G' and name or path .. '.' .. name)\n"
        "    end\n"
        "  end\n"
        "  reach(getmetatable(value), 'getmetatable(' .. path .. ')')\n"
        "  if type(value) == 'function' then reach(getfenv(value), 'getfenv(' .. path .. ')') end\n"
        "end\n"
        "return found\n";
    std::map<const void*, std::string> functions;
    const int top = lua_gettop(L);
    if (luaL_loadstring(L, WALK) != 0 || lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1)) {
        lua_settop(L, top);
        return functions;
    }
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        functions[lua_topointer(L, -2)] = lua_tostring(L, -1);
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return functions;
}

// Pushes what the dotted name ("os.execute") holds, read raw from the
// globals down; nil where a step is missing or no table.
inline void pushByName(lua_State* L, const std::string& name)
{
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        if (!lua_istable(L, -1)) {
            lua_pop(L, 1);
            lua_pushnil(L);
            return;
        }
        lua_pushstring(L, name.substr(start, dot == std::string::npos ? std::string::npos : dot - start).c_str());
        lua_rawget(L, -2);
        lua_remove(L, -2);
        if (dot == std::string::npos)
            return;
        start = dot + 1;
    }
}

} // namespace test
