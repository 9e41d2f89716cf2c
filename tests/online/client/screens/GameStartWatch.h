#pragma once

// What the online client handed over to the game: the recording hook of
// `autoStartGame` writes the last call here.

#include "client/CLumoraobject.h"

#include <string>

namespace test {

struct GameStart
{
    int mode = -1;
    std::string name;
    int calls = 0;
};

inline GameStart g_started;

inline void watchGameStart(int mode, const char* name)
{
    g_started.mode = mode;
    g_started.name = name ? name : "";
    ++g_started.calls;
}

// Clears the record and puts the hook in place.
inline void watchGameStarts()
{
    g_started = GameStart();
    g_autoStartGameWatcher = watchGameStart;
}

} // namespace test
