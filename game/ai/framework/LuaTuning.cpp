/*
 * Fetches tuning values from the tables that the Lua config functions return, and works out
 * maximum hit points from two of them. The typed readers all end in ReadConfigValue, which calls
 * the Lua function again for each value, so nothing is cached here. Counts and layout numbers are
 * fetched as raw Lua values first, so that HeldToRange can judge them before they become numbers.
 */
#include "ai/framework/LuaTuning.h"

#include "ai/framework/IActorLevel.h"
#include "common/runtime/GameGlobals.h"
#include "common/runtime/LuaScript.h"
#include "core/vuzMath.h"
#include "lua/LuaTinkerExt.h"

#include <climits>
#include <string>

bool g_bForceRefreshLua = false;

namespace {

template <typename T>
T ReadConfigValue(const char* key, const char* function)
{
    const ScriptCalls calls(GAME_CONFIG_SCRIPT);
    lua_tinker::table config = lua_tinker_ext::call<lua_tinker::table>(L, function);
    return config.get<T>(key);
}

float MaxHPFactor()
{
    const IActorLevel* level = IActorLevel::Current();
    const float factor = level ? level->GetLevelDifficultyFactor() : 0.0f;
    // A factor of 0 counts as none set, so the difficulty's entry is read instead. Without a level
    // the difficulty is 0, which selects "easy".
    if (factor != 0.0f)
        return factor;
    return getConfigValue<float>(GetDifficultyName(level ? level->GetDifficulty() : 0), "maxhp_reduce_percent");
}

} // namespace

const char* GetDifficultyName(int difficulty)
{
    switch (difficulty) {
    case 1:
        return "normal";
    case 2:
        return "hard";
    case 3:
        return "original";
    default:
        return "easy";
    }
}

template <> int getConfigValue<int>(const char* key, const char* function)
{
    return ReadConfigValue<int>(key, function);
}

template <> float getConfigValue<float>(const char* key, const char* function)
{
    return ReadConfigValue<float>(key, function);
}

template <> lua_tinker::table getConfigValue<lua_tinker::table>(const char* key, const char* function)
{
    return ReadConfigValue<lua_tinker::table>(key, function);
}

template <>
lua_tinker::returned_value getConfigValue<lua_tinker::returned_value>(const char* key, const char* function)
{
    return ReadConfigValue<lua_tinker::returned_value>(key, function);
}

double getConfigCount(const char* key, const char* function, int most)
{
    const ScriptCalls calls(GAME_CONFIG_SCRIPT);
    const lua_tinker::returned_value value = ReadConfigValue<lua_tinker::returned_value>(key, function);
    return HeldToRange(std::string("`") + function + "' gave " + key, value, 0, most, false);
}

int getLayoutValue(const char* key, const char* function, LayoutAxis axis)
{
    const ScriptCalls calls(GAME_CONFIG_SCRIPT);
    const lua_tinker::returned_value value = ReadConfigValue<lua_tinker::returned_value>(key, function);
    // A missing key leaves before the range check, so it reads as 0 without being reported.
    if (value.type == LUA_TNIL || value.type == LUA_TNONE)
        return 0;
    int least = INT_MIN;
    int most = INT_MAX;
    if (axis != LayoutAxis::NONE) {
        least = 0;
        most = axis == LayoutAxis::ACROSS ? SCREEN_WIDTH : SCREEN_HEIGHT;
    }
    return static_cast<int>(HeldToRange(std::string("`") + function + "' gave " + key, value, least, most));
}

template <> int GetMaxHPFromLua<int>(const char* key)
{
    const float factor = MaxHPFactor();
    const float base = static_cast<float>(getConfigValue<int>(key, "actor_maxhp"));
    // The product is cut, not rounded: 25 hit points at a factor of 0.5 give 12.5 and so 12. A
    // product too large for int stops at its limit.
    return vuz::core::truncateSaturated<int>(base * factor);
}

template <> float GetMaxHPFromLua<float>(const char* key)
{
    const float factor = MaxHPFactor();
    return getConfigValue<float>(key, "actor_maxhp") * factor;
}
