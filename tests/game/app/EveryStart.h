#pragma once

// Every way the command line starts the game: plainly, straight in a level by
// name, and in each state that --state takes (with the level, where the state
// asks for one). The states are those the option parser accepts, so a state
// it comes to take is tried too.

#include "app/GameOptions.h"

#include <string>
#include <vector>

namespace test {

inline std::vector<std::vector<std::string>> everyStart(const std::string& level)
{
    std::vector<std::vector<std::string>> starts = {{}, {"--level", level}};
    // Well past the state ids the game has.
    const int beyondStates = 32;
    for (int id = 0; id < beyondStates; ++id) {
        for (bool withLevel : {false, true}) {
            std::vector<std::string> start = {"--state", std::to_string(id)};
            if (withLevel) {
                start.push_back("--level");
                start.push_back(level);
            }
            std::vector<const char*> argv = {"game"};
            for (const std::string& argument : start)
                argv.push_back(argument.c_str());
            GameOptions options;
            std::string error;
            if (ParseGameOptions(static_cast<int>(argv.size()), argv.data(), options, error)) {
                starts.push_back(start);
                break;
            }
        }
    }
    return starts;
}

inline std::string startName(const std::vector<std::string>& start)
{
    std::string name;
    for (const std::string& argument : start)
        name += (name.empty() ? "" : " ") + argument;
    return name.empty() ? "a plain start" : name;
}

} // namespace test
