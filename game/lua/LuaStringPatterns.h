#pragma once

// The string library's functions that can run long inside one call, kept
// within the limited run's processor time (LuaTinker.h).
//
// Lua's own pattern matcher backtracks without end on a pattern such as
// ".-.-.-.-b" and never returns to the virtual machine, so the instruction
// hook never runs; a timer signal cannot unwind Lua's C code safely. These
// versions give the results of Lua 5.1's string.find, match, gmatch (and its
// old name gfind), gsub and rep, count their steps, look at the run's clock
// every few thousand of them and end the call with the run's error once its
// time is up. Their frames hold only plain values, so an error may unwind
// them as it unwinds Lua's own C code.

#include <lua.hpp>

namespace lua_tinker {

// Replaces the functions above in the state's string table (the one strings
// index as their methods too). The string library must be open.
void bound_string_patterns(lua_State* L);

} // namespace lua_tinker
