#pragma once

// The game's single Lua state and the configuration scripts it runs at
// start-up. Scripts are read through the engine's file system, so update
// archives can replace them.

#include <lua.hpp>

// A script, rounded up to four bytes, must fit below this size.
constexpr int MAX_SCRIPT_BUFFER = 0x20000;

extern lua_State* L;
extern char g_scriptBuffer[MAX_SCRIPT_BUFFER];

// Creates the state, opens the standard libraries and runs the scripts.
bool InitLua();

// Runs the three configuration scripts in order; stops at the first failure.
bool RefreshLua();

// Reads a script through the file system and runs it. A missing, oversized or
// unreadable script stops the program.
bool ExecuteLua(lua_State* state, const char* fileName);

void ReleaseLua();

// Calls a global function unprotected and stores its results through the
// pointers, one per conversion in the format: "%d" int, "%f" float,
// "%x" unsigned int, "%s" text. A text is copied into a buffer of
// width + 1 bytes for "%<width>s", of SCRIPT_PARAM_TEXT_SIZE bytes for a
// plain "%s". Returns the number of results.
constexpr int SCRIPT_PARAM_TEXT_SIZE = 256;
int GetParamsFromScript(const char* function, const char* format, ...);
