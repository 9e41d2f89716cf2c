#pragma once

// What a script of the game may use. Scripts are data: a level pack changes
// them, and they travel between players. They get the plain computing
// functions of Lua's libraries and nothing that reaches past the state: no
// file, process, environment variable or native code, no precompiled chunk,
// no look into the interpreter's insides.
//
//   base      all but dofile, loadfile, load, newproxy and print; loadstring
//             loads text only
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

namespace lua_tinker {

// Opens the libraries above in a new state, and no other.
void open_sandbox(lua_State* L);

} // namespace lua_tinker
