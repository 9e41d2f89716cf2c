#pragma once

// The game objects' tuning numbers, read from the tables that the functions
// of data/game_config.lua return. A missing key, or a function that returns
// no table, reads as 0; a missing function or an error in it goes to the Lua
// binding (in the game: the resource error naming data/game_config.lua, unless
// the function's own script is known), and every value read then is 0.

#include "lua/LuaTinker.h"

// When set, every class reads its class-wide tuning again at its next
// construction. Nothing in the game sets it.
extern bool g_bForceRefreshLua;

// Field `key` of the table the global function `function` returns, as T.
// int truncates towards zero; a table gives a handle on the sub-table.
// The function runs anew for every value read.
template <typename T>
T getConfigValue(const char* key, const char* function);

template <> int getConfigValue<int>(const char* key, const char* function);
template <> float getConfigValue<float>(const char* key, const char* function);
template <> lua_tinker::table getConfigValue<lua_tinker::table>(const char* key, const char* function);
// The field as it is, with its Lua type.
template <>
lua_tinker::returned_value getConfigValue<lua_tinker::returned_value>(const char* key, const char* function);

// Field `key` of the table the function returns when it counts something the
// game makes that many of, held to 0..most: anything else (past it, below 0,
// no number) is an error of the script, reported as the binding reports one,
// and reads as 0. A fraction is kept; a caller that wants a whole count
// truncates it.
double getConfigCount(const char* key, const char* function, int most);

// Where a number of a screen's layout lies on the design screen.
enum class LayoutAxis {
    // Across it, 0 to SCREEN_WIDTH.
    ACROSS,
    // Down it, 0 to SCREEN_HEIGHT; a gap between rows too.
    DOWN,
    // Not a place: a count, a bound or a time, any whole number.
    NONE,
};

// Field `key` of a layout table, held to a whole number on its axis:
// anything else (off the screen, a fraction, not a number) is an error of
// data/game_config.lua naming the key and the value, and reads as 0, as does
// a missing key.
int getLayoutValue(const char* key, const char* function, LayoutAxis axis);

// A key of a tuning table and the class-wide float it sets.
struct FloatTuningKey
{
    const char* name;
    float* value;
};

// The key of a difficulty (0 easy, 1 normal, 2 hard, 3 original; any other
// easy) in the difficulty tables such as "maxhp_reduce_percent".
const char* GetDifficultyName(int difficulty);

// An actor kind's maximum hit points: its entry of "actor_maxhp" times the
// running level's factor for the difficulty, or, when the level has none,
// the difficulty's entry of "maxhp_reduce_percent".
template <typename T>
T GetMaxHPFromLua(const char* key);

template <> int GetMaxHPFromLua<int>(const char* key);
template <> float GetMaxHPFromLua<float>(const char* key);

// Each class reads its class-wide tuning once per run, at its first
// construction, with a flag of its own: runs read() then, or again whenever
// g_bForceRefreshLua is set.
template <typename Read>
void ReadClassTuning(bool& loaded, Read read)
{
    if (loaded && !g_bForceRefreshLua)
        return;
    read();
    loaded = true;
}
