#pragma once

// The doors out of a script's state that Lua's own libraries open: what
// reaches files, processes, the environment, native code, the interpreter's
// insides or the game's standard output. Each must be shut in the game's
// state; a test of the sandbox looks for each name, and a run of the game
// calls each.

#include <string>
#include <vector>

namespace test {

struct ScriptDoor
{
    // The name a script would reach it by.
    const char* name;
    // A call of it, as a script would make it.
    const char* call;
    // What Lua says of that call where the door is shut: "attempt to HOW
    // 'MISSING' (a nil value)".
    const char* how;
    const char* missing;
};

inline const std::vector<ScriptDoor>& scriptDoors()
{
    static const std::vector<ScriptDoor> doors = {
        {"os.execute", "os.execute('touch made-by-a-script')", "call field", "execute"},
        {"io.popen", "io.popen('touch made-by-a-script')", "index global", "io"},
        {"io.open", "io.open('made-by-a-script', 'w')", "index global", "io"},
        {"io.read", "io.read()", "index global", "io"},
        {"package.loadlib", "package.loadlib('libc.so.6', 'abort')()", "index global", "package"},
        {"require", "require('io')", "call global", "require"},
        {"module", "module('made-by-a-script')", "call global", "module"},
        {"dofile", "dofile('data/level_config.lua')", "call global", "dofile"},
        {"loadfile", "loadfile('data/level_config.lua')", "call global", "loadfile"},
        {"load", "load(function() return nil end)", "call global", "load"},
        {"os.exit", "os.exit(0)", "call field", "exit"},
        {"os.remove", "os.remove('data/level_config.lua')", "call field", "remove"},
        {"os.rename", "os.rename('data/level_config.lua', 'made-by-a-script')", "call field", "rename"},
        {"os.getenv", "os.getenv('HOME')", "call field", "getenv"},
        {"os.tmpname", "os.tmpname()", "call field", "tmpname"},
        {"os.setlocale", "os.setlocale('C')", "call field", "setlocale"},
        {"string.dump", "string.dump(pairs)", "call field", "dump"},
        {"debug.sethook", "debug.sethook()", "index global", "debug"},
        {"newproxy", "newproxy(true)", "call global", "newproxy"},
        {"print", "print('to the game\\'s output')", "call global", "print"},
    };
    return doors;
}

// The line a call of the door on the script's first line ends with.
inline std::string shutDoorReport(const ScriptDoor& door)
{
    return std::string("line 1: attempt to ") + door.how + " '" + door.missing + "' (a nil value)";
}

} // namespace test
