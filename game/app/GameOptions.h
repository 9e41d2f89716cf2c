#pragma once

#include <string>

// What the command line asks of a run; empty fields were not given.
struct GameOptions
{
    std::string scriptFile;
    std::string levelName;
    // The game state shown after start-up in place of the logo, for review
    // runs; -1 for none.
    int startState = -1;
    // A scripted run's frames follow one another without waiting for the
    // frame limit; the game clock still steps by it.
    bool fullSpeed = false;
    // For maintainers: the desktop's keys and mouse buttons reach the game,
    // and whatever the game declines goes to the debug level editor.
    bool editor = false;
    bool help = false;
};

// game [--script FILE [--full-speed]] [--level NAME] [--state ID] [--editor] [--help];
// false, with a one-line reason, for anything else, a missing or wrong value,
// an option given twice, a state that needs a level without --level, the
// promotion state (it shows nothing), or --full-speed without a script.
bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error);

// What --help prints: every option and what it does.
const char* GameOptionsHelp();
