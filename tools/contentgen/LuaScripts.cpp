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

} // namespace

// The game's own kind of state: a script that uses what the game does not
// open stops the build.
ScriptRunner::ScriptRunner() : L(lua_tinker::new_state()) {}

ScriptRunner::~ScriptRunner() { lua_tinker::close_state(L); }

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
    const std::string chunkName = "@" + fileName;
    if (luaL_loadbuffer(L, text.data(), text.size(), chunkName.c_str()) != 0 || lua_pcall(L, 0, 0, 0) != 0) {
        const char* message = lua_tostring(L, -1);
        error = message ? message : fileName + ": Lua error";
        lua_pop(L, 1);
        return false;
    }
    return true;
}

bool ScriptRunner::requireTableKeys(const char* function, const std::vector<std::string>& keys, std::string& error)
{
    lua_getglobal(L, function);
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        return true;
    }
    if (!lua_isfunction(L, -1) || lua_pcall(L, 0, 1, 0) != 0 || !lua_istable(L, -1)) {
        lua_pop(L, 1);
        error = std::string("game script: ") + function + "() does not return a table";
        return false;
    }
    for (const std::string& key : keys) {
        lua_getfield(L, -1, key.c_str());
        const bool present = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (!present) {
            lua_pop(L, 1);
            error = std::string("game script: ") + function + "() lacks the key " + key;
            return false;
        }
    }
    lua_pop(L, 1);
    return true;
}

bool ScriptRunner::readSoundFiles(std::vector<SoundFile>& sounds, std::string& error)
{
    sounds.clear();
    lua_getglobal(L, "SOUND_FILES");
    if (!lua_istable(L, -1)) {
        lua_pop(L, 1);
        error = "sound script: the global SOUND_FILES is not a table";
        return false;
    }
    std::set<std::string> seen;
    const int count = static_cast<int>(lua_objlen(L, -1));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -1, i);
        lua_rawgeti(L, -1, 1);
        lua_rawgeti(L, -2, 2);
        const bool shaped = lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER;
        SoundFile sound;
        sound.name = shaped ? lua_tostring(L, -2) : "";
        const lua_Number length = shaped ? lua_tonumber(L, -1) : 0;
        sound.lengthMs = static_cast<int>(length);
        lua_pop(L, 3);

        const std::string where = "SOUND_FILES[" + std::to_string(i) + "]";
        const int maxMs = isMusicName(sound.name) ? kMaxMusicMs : kMaxEffectMs;
        if (!shaped) {
            error = where + " is not {name, length}";
        } else if (!isSafeSoundName(sound.name)) {
            error = where + ": \"" + sound.name + "\" cannot be a file name";
        } else if (!seen.insert(sound.name).second) {
            error = where + ": \"" + sound.name + "\" listed twice";
        } else if (length != sound.lengthMs || sound.lengthMs < 1 || sound.lengthMs > maxMs) {
            error = where + ": \"" + sound.name + "\" needs a whole length from 1 to " + std::to_string(maxMs) + " ms";
        } else {
            sounds.push_back(sound);
            continue;
        }
        lua_pop(L, 1);
        return false;
    }
    lua_pop(L, 1);
    return true;
}

} // namespace contentgen
