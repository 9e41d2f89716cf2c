#include "app/GameOptions.h"

#include <cstring>

namespace {

const char* const USAGE = "usage: game [--script FILE] [--level NAME]";

struct ValueOption
{
    const char* name;
    std::string GameOptions::*field;
    const char* value; // what the value is, for messages
};

const ValueOption VALUE_OPTIONS[] = {
    {"--script", &GameOptions::scriptFile, "a file"},
    {"--level", &GameOptions::levelName, "a level name"},
};

} // namespace

bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error)
{
    options = GameOptions();
    for (int i = 1; i < argc; ++i) {
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : VALUE_OPTIONS)
            if (std::strcmp(argv[i], candidate.name) == 0)
                option = &candidate;
        if (!option) {
            error = std::string("unknown option '") + argv[i] + "' (" + USAGE + ")";
            return false;
        }
        std::string& field = options.*option->field;
        if (!field.empty()) {
            error = std::string(option->name) + " is given twice";
            return false;
        }
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            error = std::string(option->name) + " needs " + option->value;
            return false;
        }
        field = argv[++i];
    }
    return true;
}
