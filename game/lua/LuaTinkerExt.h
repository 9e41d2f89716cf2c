#pragma once

// Calling a Lua function by a path through tables: "f" is a global function,
// "t1.t2.f" the function f of table t2 of global table t1, and "t1.t2:f" the
// same called as a method, with t2 as its only argument. Like every call of
// the binding, a missing table or function or an error in the function is
// reported and stops the program, or goes to the state's error sink.

#include "lua/LuaTinker.h"

namespace lua_tinker_ext {

namespace detail {
// Pushes the handler, the path's tables, the function and its argument;
// returns the handler's slot and the argument count. Returns 0 with a nil
// pushed instead when there is nothing to call (as lua_tinker's).
int begin_call(lua_State* L, const char* path, int& argumentCount);
// Runs the call and leaves only its one result above the slots below the handler.
void end_call(lua_State* L, int handler, int argumentCount, const char* path);
bool is_table_path(const char* path);
} // namespace detail

// Calls the function with one result and returns it as T; the stack is left
// as it was (a table result stays, held by its handle).
template <typename T>
T call(lua_State* L, const char* path)
{
    if (!detail::is_table_path(path))
        return lua_tinker::call<T>(L, path);
    int argumentCount = 0;
    const int handler = detail::begin_call(L, path, argumentCount);
    if (handler == 0)
        return lua_tinker::pop<T>(L);
    detail::end_call(L, handler, argumentCount, path);
    return lua_tinker::pop<T>(L);
}

} // namespace lua_tinker_ext
