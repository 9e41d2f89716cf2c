#pragma once

// The game's single Lua state and the configuration scripts it runs at
// start-up. Scripts are read through the engine's file system, so update
// archives can replace them. A script that cannot be run, and any error in a
// script or in a function of one the game calls later, is a file of the data
// that could not be loaded: it sets the resource error, "FILE: WHAT" naming
// the script, and the state runs nothing more.

#include "lua/LuaTinker.h"

#include <lua.hpp>

#include <string>

// A script, rounded up to four bytes, must fit below this size.
constexpr int MAX_SCRIPT_BUFFER = 0x20000;

extern lua_State* L;
extern char g_scriptBuffer[MAX_SCRIPT_BUFFER];

// The configuration scripts, in the order they run.
const char* const GAME_CONFIG_SCRIPT = "data/game_config.lua";
const char* const LEVEL_CONFIG_SCRIPT = "data/level_config.lua";
const char* const SOUND_CONFIG_SCRIPT = "data/sound_config.lua";

// Creates the state with the libraries a script may use (lua/LuaSandbox.h)
// and runs the scripts.
bool InitLua();

// Runs the three configuration scripts in order; stops at the first failure.
bool RefreshLua();

// Reads a script through the file system and runs it; true when it ran to its
// end. From then on the state's errors are resource errors (see above). A
// script that is missing, empty, larger than a script may be (131068 bytes),
// cut short in the reading or precompiled rather than text is refused the
// same way, before anything of it runs.
bool ExecuteLua(lua_State* state, const char* fileName);

// The script whose functions the Lua calls made while it lives expect: an
// error that the binding cannot place in a script of its own (a function that
// no script defined) is laid at this one's door.
class ScriptCalls
{
public:
    explicit ScriptCalls(const char* script);
    ~ScriptCalls();
    ScriptCalls(const ScriptCalls&) = delete;
    ScriptCalls& operator=(const ScriptCalls&) = delete;

private:
    const char* m_previous;
};

void ReleaseLua();

// A count or an index that the game takes from a script, held to
// least..most, the most that the game can take. A result that is not a number
// in that range (past either end, a string, nothing; with `whole`, a fraction
// too) is an error of the script the ScriptCalls in force expects, reported as
// any other: "SOURCE WHAT, not a whole number from LEAST to MOST", where the
// source says where it came from ("`GetLevelNumber' returned"). It reads as
// 0, as does the result of a call that failed.
double HeldToRange(const std::string& source, const lua_tinker::returned_value& result, int least, int most,
                   bool whole = true);

// A text the game takes from a script, held to the most its kind may hold
// (lua/LuaTinker.h): a longer one is an error of the script the ScriptCalls
// in force expects, "SOURCE of N bytes, more than the MOST a KIND may hold"
// (the source as above: "`GetLevelInfo(2)' gave en_name"). It reads as "",
// as does nothing.
const char* HeldToLength(const std::string& source, const char* text, lua_tinker::text_kind kind);

template <typename... A>
int CallForNumberIn(int least, int most, const char* function, A... arguments)
{
    const lua_tinker::returned_value result = lua_tinker::call<lua_tinker::returned_value>(L, function, arguments...);
    return static_cast<int>(HeldToRange(std::string("`") + function + "' returned", result, least, most));
}

// Calls a global function unprotected and stores its results through the
// pointers, one per conversion in the format: "%d" int, "%f" float,
// "%x" unsigned int, "%s" text. A text is copied into a buffer of
// width + 1 bytes for "%<width>s", of SCRIPT_PARAM_TEXT_SIZE bytes for a
// plain "%s". Returns the number of results.
constexpr int SCRIPT_PARAM_TEXT_SIZE = 256;
int GetParamsFromScript(const char* function, const char* format, ...);
