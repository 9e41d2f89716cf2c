#include "lua/LuaSandbox.h"

#include <cmath>
#include <cstring>

namespace lua_tinker {

namespace {

// The names each table keeps; every other entry goes. A list of what stays,
// so that nothing a newer library adds is let in unseen. Left out of the base
// library: dofile and loadfile (files), load (a reader may give a
// precompiled chunk), newproxy (a userdata's __gc runs where no hook can
// stop it) and print (standard output is the game's, and a full pipe there
// would hold the script without its using any processor time).
const char* const BASE_KEPT[] = {
    "_G",       "_VERSION", "assert",   "collectgarbage", "error",   "gcinfo",   "getfenv",
    "getmetatable", "ipairs", "loadstring", "next",       "pairs",   "pcall",    "rawequal",
    "rawget",   "rawset",   "select",   "setfenv",        "setmetatable", "tonumber", "tostring",
    "type",     "unpack",   "xpcall",   LUA_COLIBNAME,    LUA_STRLIBNAME, LUA_TABLIBNAME, LUA_MATHLIBNAME,
    LUA_OSLIBNAME, nullptr};
const char* const STRING_KEPT[] = {"byte", "char",  "find",    "format", "gfind", "gmatch", "gsub",
                                   "len",  "lower", "match",   "rep",    "reverse", "sub",  "upper", nullptr};
const char* const OS_KEPT[] = {"clock", "date", "difftime", "time", nullptr};

bool isKept(const char* name, const char* const* kept)
{
    for (; *kept; ++kept)
        if (std::strcmp(name, *kept) == 0)
            return true;
    return false;
}

// Removes from the table on top every entry whose name is not kept.
void keepOnly(lua_State* L, const char* const* kept)
{
    lua_newtable(L);
    const int removed = lua_gettop(L);
    lua_pushnil(L);
    while (lua_next(L, removed - 1)) {
        lua_pop(L, 1);
        if (lua_type(L, -1) != LUA_TSTRING || !isKept(lua_tostring(L, -1), kept)) {
            lua_pushvalue(L, -1);
            lua_rawseti(L, removed, static_cast<int>(lua_objlen(L, removed)) + 1);
        }
    }
    for (int i = static_cast<int>(lua_objlen(L, removed)); i >= 1; --i) {
        lua_rawgeti(L, removed, i);
        lua_pushnil(L);
        lua_rawset(L, removed - 1);
    }
    lua_pop(L, 1);
}

// loadstring as the library has it, upvalue 1, for text only: Lua 5.1 does
// not check a precompiled chunk well enough to run a crafted one safely.
int loadText(lua_State* L)
{
    std::size_t length = 0;
    const char* text = luaL_checklstring(L, 1, &length);
    if (length > 0 && text[0] == LUA_SIGNATURE[0]) {
        lua_pushnil(L);
        lua_pushliteral(L, "a precompiled chunk, not a script");
        return 2;
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

// A bound of unpack's range, truncated towards zero as the library's
// conversion to a whole number does; NaN and the infinities stay as they are.
double rangeBound(lua_State* L, int argument, double absent)
{
    return lua_isnoneornil(L, argument) ? absent : std::trunc(luaL_checknumber(L, argument));
}

// unpack as the library has it, but with its range counted in doubles: the
// library counts it in an int, and past 2^31 values its check of the stack's
// room is lost and the stack is written past its end.
int unpackWithin(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    const double first = rangeBound(L, 2, 1.0);
    const double last = rangeBound(L, 3, static_cast<double>(lua_objlen(L, 1)));
    if (first > last)
        return 0;
    const double count = last - first + 1.0;
    // Also false for NaN.
    if (!(count <= LUAI_MAXCSTACK) || !lua_checkstack(L, static_cast<int>(count)))
        return luaL_error(L, "too many results to unpack");
    const int results = static_cast<int>(count);
    for (int i = 0; i < results; ++i) {
        lua_pushnumber(L, first + i);
        lua_rawget(L, 1);
    }
    return results;
}

} // namespace

const kept_library SANDBOX_LIBRARIES[] = {
    {"", BASE_KEPT, luaopen_base},
    {LUA_COLIBNAME, nullptr, nullptr},
    {LUA_STRLIBNAME, STRING_KEPT, luaopen_string},
    {LUA_TABLIBNAME, nullptr, luaopen_table},
    {LUA_MATHLIBNAME, nullptr, luaopen_math},
    {LUA_OSLIBNAME, OS_KEPT, luaopen_os},
};
const std::size_t SANDBOX_LIBRARY_COUNT = sizeof SANDBOX_LIBRARIES / sizeof SANDBOX_LIBRARIES[0];

void open_sandbox(lua_State* L)
{
    for (const kept_library& library : SANDBOX_LIBRARIES) {
        if (!library.open)
            continue;
        lua_pushcfunction(L, library.open);
        lua_pushstring(L, library.table);
        lua_call(L, 1, 0);
    }
    // The globals last: they hold the other libraries' tables.
    for (std::size_t i = SANDBOX_LIBRARY_COUNT; i-- > 0;) {
        const kept_library& library = SANDBOX_LIBRARIES[i];
        if (!library.names)
            continue;
        if (*library.table)
            lua_getglobal(L, library.table);
        else
            lua_pushvalue(L, LUA_GLOBALSINDEX);
        keepOnly(L, library.names);
        lua_pop(L, 1);
    }

    lua_getglobal(L, "loadstring");
    lua_pushcclosure(L, loadText, 1);
    lua_setglobal(L, "loadstring");
    lua_pushcfunction(L, unpackWithin);
    lua_setglobal(L, "unpack");
}

} // namespace lua_tinker
