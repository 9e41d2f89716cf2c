#include "lua/LuaTinkerExt.h"

#include <cstring>
#include <string>

namespace lua_tinker_ext {

namespace detail {

namespace {

// Nothing to call: reported with the binding's text and stopped, or given to
// the state's sink; the slots from the handler up go and a nil stands for the
// result.
int refuse(lua_State* L, int handler, const char* path, const char* why, const std::string& what)
{
    if (!lua_tinker::detail::has_sink(L))
        lua_tinker::print_error(L, "lua_tinker_ext::call() attempt to call `%s' (%s)", path, why);
    lua_settop(L, handler - 1);
    lua_tinker::detail::fail(L, nullptr, what.c_str());
    lua_pushnil(L);
    return 0;
}

// A read on the way failed, and was reported.
int nothing(lua_State* L, int handler)
{
    lua_settop(L, handler - 1);
    lua_pushnil(L);
    return 0;
}

} // namespace

bool is_table_path(const char* path)
{
    return path && (std::strchr(path, '.') || std::strchr(path, ':'));
}

int begin_call(lua_State* L, const char* path, int& argumentCount)
{
    std::string names(path);
    const bool method = names.find(':') != std::string::npos;
    for (char& c : names)
        if (c == ':')
            c = '.';
    const std::size_t last = names.rfind('.');
    const std::string function = names.substr(last + 1);
    names.resize(last);

    // The handler, one slot per table, the function and its argument.
    int tables = 1;
    for (char c : names)
        tables += c == '.' ? 1 : 0;
    if (!lua_checkstack(L, tables + 3))
        lua_tinker::print_error(L, "lua_tinker_ext::call() no room on the Lua stack for `%s'", path);
    if (lua_tinker::has_failed(L)) {
        lua_pushnil(L);
        return 0;
    }

    lua_pushcfunction(L, lua_tinker::on_error);
    const int handler = lua_gettop(L);
    std::size_t start = 0;
    for (int i = 0; i < tables; ++i) {
        const std::size_t end = names.find('.', start);
        const std::string name = names.substr(start, end == std::string::npos ? std::string::npos : end - start);
        lua_tinker::get_field(L, i == 0 ? LUA_GLOBALSINDEX : -1, name.c_str());
        if (lua_tinker::has_failed(L))
            return nothing(L, handler);
        if (!lua_istable(L, -1))
            return refuse(L, handler, path, "table not found", "`" + names.substr(0, end) + "' is not a table");
        start = end + 1;
    }
    lua_tinker::get_field(L, -1, function.c_str());
    if (lua_tinker::has_failed(L))
        return nothing(L, handler);
    if (!lua_isfunction(L, -1))
        return refuse(L, handler, path, "not a function", std::string("`") + path + "' is not a function");
    argumentCount = 0;
    if (method) {
        lua_pushvalue(L, -2);
        argumentCount = 1;
    }
    return handler;
}

void end_call(lua_State* L, int handler, int argumentCount, const char* path)
{
    const int function = lua_gettop(L) - argumentCount;
    const std::string file = lua_tinker::detail::has_sink(L) ? lua_tinker::detail::script_of(L, function) : "";
    // Without a sink the handler stops every error it sees; only failures
    // that bypass it (out of memory) come back, and the result then reads as
    // nil.
    if (lua_tinker::limited_pcall(L, argumentCount, 1, handler, path) != 0) {
        lua_tinker::detail::fail_with_top(L, file);
        lua_pop(L, 1);
        lua_pushnil(L);
    }
    // The handler and the tables go; the result moves down into their place.
    while (lua_gettop(L) > handler)
        lua_remove(L, handler);
}

} // namespace detail

} // namespace lua_tinker_ext
