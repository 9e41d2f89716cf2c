/*
 * Runs configuration scripts in one Lua state during the content build and checks what they
 * define. The constructor opens the state, attaches the error sink and starts the budget that the
 * destructor ends, so the scripts and the later calls share all three. A Lua error travels through
 * the sink into one file-wide string, from which failed() copies it once the state is marked as
 * failed. The other methods read globals, so run() has to come before them.
 */
#include "contentgen/LuaScripts.h"

#include "contentgen/SoundSynth.h"
#include "lua/LuaTinker.h"

#include <lua.hpp>

#include <set>

namespace contentgen {

const char* const kScriptNames[3] = {"game_config.lua", "level_config.lua", "sound_config.lua"};

namespace {

// Names become paths below data/sounds/: letters, digits and '_' in parts
// joined by single '/'.
bool isSafeSoundName(const std::string& name)
{
    // A leading, trailing or doubled '/' would leave an empty part in the path. The loop below
    // accepts '/' anywhere, so "a//b" has to be caught here.
    if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos)
        return false;
    for (char c : name) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit && c != '_' && c != '/')
            return false;
    }
    return true;
}

// The first error of the runner's state, as the game's report would name it.
std::string s_scriptError;

void keepScriptError(const char* file, const char* what)
{
    s_scriptError = std::string(file ? file : "the scripts") + ": " + what;
}

std::string lastScriptLine(const char* file, const char* what)
{
    return std::string("contentgen: ") + (file ? file : "the scripts") + ": " + what;
}

const lua_tinker::error_sink BUILD_ERRORS = {keepScriptError, lastScriptLine, 1};

} // namespace

// The game's own kind of state: a script that uses what the game does not
// open stops the build.
ScriptRunner::ScriptRunner() : L(lua_tinker::new_state())
{
    // The state gets the address of a sink with static storage, which therefore outlives it.
    lua_tinker::set_error_sink(L, &BUILD_ERRORS);
    lua_tinker::begin_budget(lua_tinker::START_UP_BUDGET);
}

ScriptRunner::~ScriptRunner()
{
    lua_tinker::end_budget();
    lua_tinker::close_state(L);
}

bool ScriptRunner::failed(std::string& error) const
{
    if (!lua_tinker::has_failed(L))
        return false;
    // The text comes from the sink's string, not from the Lua stack. Without a failure error stays
    // untouched.
    error = s_scriptError;
    return true;
}

bool ScriptRunner::defines(const char* name, std::string& error)
{
    lua_tinker::get_field(L, LUA_GLOBALSINDEX, name);
    const bool defined = !lua_isnil(L, -1);
    lua_pop(L, 1);
    // The lookup itself can fail, so a failure outranks the value found. A global that is merely
    // undefined gives false and leaves error alone, which requireTableKeys() relies on.
    return !failed(error) && defined;
}

bool ScriptRunner::run(const std::string& fileName, const std::string& text, std::string& error)
{
    if (text.empty()) {
        error = fileName + ": the game refuses an empty script";
        return false;
    }
    if (text.size() > kMaxScriptBytes) {
        error = fileName + ": " + std::to_string(text.size()) + " bytes, the game reads at most "
            + std::to_string(kMaxScriptBytes);
        return false;
    }
    if (!lua_tinker::dobuffer(L, text.data(), static_cast<unsigned>(text.size()), fileName.c_str())) {
        failed(error);
        return false;
    }
    return true;
}

bool ScriptRunner::requireTableKeys(const char* function, const std::vector<std::string>& keys, std::string& error)
{
    // An empty error after defines() has to mean that the function is absent, which counts as
    // success. A message left over from the caller would turn that into a failure.
    error.clear();
    if (!defines(function, error))
        return error.empty();
    lua_tinker::table result = lua_tinker::call<lua_tinker::table>(L, function);
    // An error raised inside the function also leaves no table, so it is reported first, with its
    // real cause.
    if (failed(error))
        return false;
    if (!result.is_valid()) {
        error = std::string("game script: ") + function + "() does not return a table";
        return false;
    }
    for (const std::string& key : keys) {
        const lua_tinker::returned_value value = result.get<lua_tinker::returned_value>(key.c_str());
        if (failed(error))
            return false;
        if (value.type == LUA_TNIL) {
            error = std::string("game script: ") + function + "() lacks the key " + key;
            return false;
        }
    }
    return true;
}

bool ScriptRunner::readSoundFiles(std::vector<SoundFile>& sounds, std::string& error)
{
    sounds.clear();
    lua_tinker::get_field(L, LUA_GLOBALSINDEX, "SOUND_FILES");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        if (!failed(error))
            error = "sound script: the global SOUND_FILES is not a table";
        return false;
    }
    std::set<std::string> seen;
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        // Pushes the entry, its name and its length. The pushed name moves the entry down to -2,
        // hence the other index in the third call.
        lua_rawgeti(L, -1, i);
        lua_rawgeti(L, -1, 1);
        lua_rawgeti(L, -2, 2);
        // The exact types are compared because lua_isstring would take a number as a name and
        // lua_isnumber the string "500" as a length.
        const bool shaped = lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER;
        SoundFile sound;
        sound.name = shaped ? lua_tostring(L, -2) : "";
        const lua_Number length = shaped ? lua_tonumber(L, -1) : 0;
        sound.lengthMs = static_cast<int>(length);
        // The name is already copied into sound.name, since Lua's own string may not outlive the
        // pop.
        lua_pop(L, 3);

        const std::string where = "SOUND_FILES[" + std::to_string(i) + "]";
        const int maxMs = isMusicName(sound.name) ? kMaxMusicMs : kMaxEffectMs;
        const std::string pastBound = lua_tinker::past_bound(sound.name.c_str(), lua_tinker::text_kind::path);
        if (!shaped) {
            error = where + " is not {name, length}";
        } else if (!pastBound.empty()) {
            error = where + ": a name " + pastBound;
        } else if (!isSafeSoundName(sound.name)) {
            error = where + ": \"" + sound.name + "\" cannot be a file name";
        } else if (!seen.insert(sound.name).second) {
            // The insertion happens inside the condition, so a name is recorded only after it has
            // passed the checks above.
            error = where + ": \"" + sound.name + "\" listed twice";
        } else if (length != sound.lengthMs || sound.lengthMs < 1 || sound.lengthMs > maxMs) {
            // The cast dropped any fraction, so 250.5 became 250 and no longer equals length.
            error = where + ": \"" + sound.name + "\" needs a whole length from 1 to " + std::to_string(maxMs) + " ms";
        } else {
            sounds.push_back(sound);
            continue;
        }
        // Drops SOUND_FILES itself. The entries accepted before the bad one stay in sounds, so
        // callers must go by the result.
        lua_pop(L, 1);
        return false;
    }
    lua_pop(L, 1);
    return true;
}

} // namespace contentgen
