#pragma once

// The game's configuration scripts are written by hand in content/scripts and
// copied to data/. Before they are, they run here in one fresh state of the
// game's kind (the libraries a script may use) in the game's order, under the
// game's limits of instructions, processor time and memory and its start-up's
// budget, so a script error stops the build instead of the game. A script
// that the watchdog must end where no error can (stuck inside one call of
// the string library) ends the process, with status 1 and the line
// "contentgen: FILE: WHAT".

#include <string>
#include <vector>

struct lua_State;

namespace contentgen {

// The game reads a script into a buffer of this many bytes at most.
constexpr std::size_t kMaxScriptBytes = 131068;

// Effects stay short; music is a loop of a few seconds.
constexpr int kMaxEffectMs = 1000;
constexpr int kMaxMusicMs = 10000;

// The scripts in the order the game runs them.
extern const char* const kScriptNames[3];

struct SoundFile
{
    std::string name; // below data/sounds/, without ".wav"
    int lengthMs;
};

class ScriptRunner
{
public:
    ScriptRunner();
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    // Refuses what the game refuses (an empty or oversized script) and any Lua error.
    bool run(const std::string& fileName, const std::string& text, std::string& error);

    // Whether a run or a call in the state has failed; its error, "FILE: WHAT"
    // as the game reports it, goes to `error`. From then on nothing runs.
    bool failed(std::string& error) const;

    // Whether the scripts define the global, read as the game reads it.
    bool defines(const char* name, std::string& error);

    // The sound list of the sound script: the global SOUND_FILES, an array of
    // {name, length in milliseconds}.
    bool readSoundFiles(std::vector<SoundFile>& sounds, std::string& error);

    // Calls the global function, when the scripts define it, and refuses a
    // result that is not a table holding every key (a key the game reads
    // would otherwise read as 0).
    bool requireTableKeys(const char* function, const std::vector<std::string>& keys, std::string& error);

    lua_State* state() const { return L; }

private:
    lua_State* L;
};

} // namespace contentgen
