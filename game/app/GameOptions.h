#pragma once

#include <string>

// What the command line asks of a run; empty fields were not given.
struct GameOptions
{
    std::string scriptFile;
    std::string levelName;
};

// game [--script FILE] [--level NAME]; false, with a one-line reason, for
// anything else, a missing value or an option given twice.
bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error);
