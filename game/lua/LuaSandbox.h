#pragma once

// What a script of the game may use. Scripts are data: a level pack changes
// them, and they travel between players. They get the plain computing
// functions of Lua's libraries and nothing that reaches past the state: no
// file, process, environment variable or native code, no precompiled chunk,
// no look into the interpreter's insides.
//
//   base      all but dofile, loadfile, load, newproxy and print; loadstring
//             loads text only, and unpack counts its range in 64 bits
//   coroutine all
//   string    all but dump
//   table     all
//   math      all
//   os        clock, date, difftime and time only
//
// The game's own scripts use pairs, ipairs, error and the string methods.
// A call of anything else is a script error like any other ("attempt to call
// field 'execute' (a nil value)").

#include <lua.hpp>

#include <cstddef>

namespace lua_tinker {

// What a script may reach of one library: the global table it sits in (""
// for the globals themselves), the names kept there, null-ended, or null
// for every name the library has, and the function that opens it, null for
// the one the base library opens with it (coroutine).
struct kept_library
{
    const char* table;
    const char* const* names;
    lua_CFunction open;
};

// The list above, as open_sandbox follows it.
extern const kept_library SANDBOX_LIBRARIES[];
extern const std::size_t SANDBOX_LIBRARY_COUNT;

// Opens the libraries above in a new state, and no other.
void open_sandbox(lua_State* L);

} // namespace lua_tinker
