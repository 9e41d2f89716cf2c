/*
 * Turns the command line into a GameOptions and stops at the first mistake with a one-line reason.
 * ParseGameOptions walks the arguments once, trying the help switch, then the plain flags, then
 * the state option, and last the table of options that take a text. An option with a value
 * consumes the argument after it. Rules that tie two options together are checked after the walk,
 * so the options may come in either order.
 */
#include "app/GameOptions.h"

#include "states/GSManager.h"

#include <cstdlib>
#include <cstring>

namespace {

const char* const USAGE = "usage: game [--script FILE [--full-speed]] [--level NAME] [--state ID] [--editor] [--help]";

// The state ids named here have to agree with IsStartState, IsNeverShown and NeedsLevel, as does
// the range in the message of ParseGameOptions.
const char* const HELP =
    "usage: game [--script FILE [--full-speed]] [--level NAME] [--state ID] [--editor]\n"
    "            [--help]\n"
    "  --script FILE  play a run script: timed touches, pictures of the screen and the\n"
    "                 end of the run (see common/runtime/RunScript.h)\n"
    "  --full-speed   with --script, draw each frame as soon as the last one is done\n"
    "                 instead of waiting for the frame limit; the game clock (and the\n"
    "                 sounds, then unheard) still step by the limit, so the run plays\n"
    "                 and pictures the same\n"
    "  --level NAME   start in the named level of the level table; with --state, the\n"
    "                 level that state takes as the next one\n"
    "  --state ID     show this game state after start-up instead of the logo, for\n"
    "                 review runs: 0 logo, 1 legal notice, 2 splash, 3 main menu,\n"
    "                 6 level, 7 continue screen, 8 level summary, 10 online\n"
    "                 client; 6 and 7 need --level\n"
    "  --editor       for maintainers: the keyboard and every mouse button reach\n"
    "                 the game, and F2 in a level shows or hides the level editor\n"
    "                 (see docs/developing.md)\n"
    "  --help         print this text and end\n";

// An option followed by a text. The member pointer says which string receives it, so another such
// option needs a row in the table and no new branch in the parser.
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

const char* const STATE_OPTION = "--state";
const char* const HELP_OPTION = "--help";
const char* const FULL_SPEED_OPTION = "--full-speed";
const char* const EDITOR_OPTION = "--editor";

// The ids a run may start in: the pause menu is only ever pushed over a
// level, and 5 is no state.
bool IsStartState(long id) { return (id >= 0 && id <= 3) || (id >= 6 && id <= 10); }
// Draws nothing and never leaves: a review run would sit on a black screen.
bool IsNeverShown(int id) { return id == GSManager::GS_IGP; }
// These play Game::m_nextLevelId, which only --level gives.
bool NeedsLevel(int id) { return id == 6 || id == 7; }

// The whole text has to be a decimal number: "3x" stops at the x and "" converts nothing, so both
// fail. A number too big for long comes back as its limit, which is no start state. On failure the
// state is left as it was.
bool ParseState(const char* text, int& state)
{
    char* end = nullptr;
    const long id = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || !IsStartState(id))
        return false;
    state = static_cast<int>(id);
    return true;
}

} // namespace

const char* GameOptionsHelp() { return HELP; }

bool ParseGameOptions(int argc, const char* const* argv, GameOptions& options, std::string& error)
{
    // Starts from the defaults, because the checks for a repeated option read the fields
    // themselves.
    options = GameOptions();
    bool stateGiven = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], HELP_OPTION) == 0) {
            // The walk goes on after this, so a wrong option later on the line still fails the
            // parse.
            options.help = true;
            continue;
        }
        const struct
        {
            const char* name;
            bool GameOptions::*field;
        } flags[] = {{FULL_SPEED_OPTION, &GameOptions::fullSpeed}, {EDITOR_OPTION, &GameOptions::editor}};
        // A continue inside the loop over the flags would only move on to the next flag; this
        // carries the match out to the argument loop.
        bool isFlag = false;
        for (const auto& flag : flags) {
            if (std::strcmp(argv[i], flag.name) != 0)
                continue;
            if (options.*flag.field) {
                error = std::string(flag.name) + " is given twice";
                return false;
            }
            options.*flag.field = true;
            isFlag = true;
        }
        if (isFlag)
            continue;
        if (std::strcmp(argv[i], STATE_OPTION) == 0) {
            if (stateGiven) {
                error = std::string(STATE_OPTION) + " is given twice";
                return false;
            }
            if (i + 1 >= argc || !ParseState(argv[i + 1], options.startState)) {
                error = std::string(STATE_OPTION) + " needs a state id (0 to 3, 6 to 8 or 10)";
                return false;
            }
            // ParseState lets this id through so that it gets a reason of its own.
            if (IsNeverShown(options.startState)) {
                error = std::string(STATE_OPTION) + " " + std::to_string(options.startState)
                        + " is the promotion screen, which the game never shows";
                return false;
            }
            stateGiven = true;
            ++i;
            continue;
        }
        const ValueOption* option = nullptr;
        for (const ValueOption& candidate : VALUE_OPTIONS)
            if (std::strcmp(argv[i], candidate.name) == 0)
                option = &candidate;
        if (!option) {
            error = std::string("unknown option '") + argv[i] + "' (" + USAGE + ")";
            return false;
        }
        std::string& field = options.*option->field;
        // A field that is not empty can stand for "already given" because empty values are refused
        // below.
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
    // Without a script nothing would keep the game clock to the player's time.
    if (options.fullSpeed && options.scriptFile.empty()) {
        error = std::string(FULL_SPEED_OPTION) + " needs --script FILE";
        return false;
    }
    // Waits until the walk is over, since --level may follow --state. The default of -1 needs no
    // level.
    if (NeedsLevel(options.startState) && options.levelName.empty()) {
        error = std::string(STATE_OPTION) + " " + std::to_string(options.startState) + " needs --level NAME";
        return false;
    }
    return true;
}
