/*
 * Runs a table of command lines through the parser of the game's options and compares the outcome
 * with what each row expects. An accepted row is checked on every option field, a refused one on
 * its whole error message. The rows share one loop, which builds the argument list, parses it into
 * fresh options and then takes one of the two branches. A separate test looks in the help text for
 * the options and for two of the state names.
 */
#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One row of the table, filled by position, so the order of the fields matters to every row. The
// last four have defaults and can be left off: a row ending in "", 8 expects state 8 with help,
// full speed and editor off.
struct OptionsCase
{
    std::vector<const char*> arguments; // after the program name
    bool accepted;
    const char* script;
    const char* level;
    // The whole message expected of a refused line; one that ends in a space is completed with the
    // usage text by the loop. It must not be empty in a refused row, since the loop looks at its
    // last character.
    const char* error;
    // -1 is what the options must hold when no state was given. 0 can't serve for that, as it is
    // itself an accepted state.
    int state = -1;
    bool help = false;
    bool fullSpeed = false;
    bool editor = false;
};

TEST(GameOptions, CommandLines)
{
    // Compared character for character after each unknown option, so a change to the parser's
    // usage line has to be repeated here.
    const char* const USAGE = "(usage: game [--script FILE [--full-speed]] [--level NAME] [--state ID] [--editor] [--help])";
    const char* const NEEDS_ID = "--state needs a state id (0 to 3, 6 to 8 or 10)";
    const OptionsCase cases[] = {
        {{}, true, "", "", ""},
        {{"--script", "pad.run"}, true, "pad.run", "", ""},
        {{"--level", "demo"}, true, "", "demo", ""},
        {{"--level", "demo", "--script", "a b.run"}, true, "a b.run", "demo", ""},
        // A value may look like an option: it is the option's value.
        {{"--script", "--level"}, true, "--level", "", ""},
        {{"--scrip", "pad.run"}, false, "", "", "unknown option '--scrip' "},
        {{"pad.run"}, false, "", "", "unknown option 'pad.run' "},
        {{"--script=pad.run"}, false, "", "", "unknown option '--script=pad.run' "},
        {{"--script"}, false, "", "", "--script needs a file"},
        {{"--script", ""}, false, "", "", "--script needs a file"},
        {{"--level"}, false, "", "", "--level needs a level name"},
        {{"--script", "a.run", "--script", "b.run"}, false, "", "", "--script is given twice"},
        // A review run starts in a state, with the level it takes as the next one.
        {{"--state", "8"}, true, "", "", "", 8},
        {{"--state", "0"}, true, "", "", "", 0},
        {{"--state", "10", "--script", "s.run"}, true, "s.run", "", "", 10},
        {{"--state", "7", "--level", "demo"}, true, "", "demo", "", 7},
        {{"--level", "demo", "--state", "6"}, true, "", "demo", "", 6},
        {{"--state", "7"}, false, "", "", "--state 7 needs --level NAME"},
        {{"--state", "6"}, false, "", "", "--state 6 needs --level NAME"},
        {{"--state", "4"}, false, "", "", NEEDS_ID},
        {{"--state", "5"}, false, "", "", NEEDS_ID},
        {{"--state", "11"}, false, "", "", NEEDS_ID},
        // The promotion screen shows nothing: no state to review.
        {{"--state", "9"}, false, "", "", "--state 9 is the promotion screen, which the game never shows"},
        {{"--level", "demo", "--state", "9"}, false, "", "", "--state 9 is the promotion screen, which the game never shows"},
        {{"--state", "-1"}, false, "", "", NEEDS_ID},
        {{"--state", "8x"}, false, "", "", NEEDS_ID},
        {{"--state", ""}, false, "", "", NEEDS_ID},
        {{"--state"}, false, "", "", NEEDS_ID},
        {{"--state", "8", "--state", "7"}, false, "", "", "--state is given twice"},
        {{"--help"}, true, "", "", "", -1, true},
        {{"--level", "demo", "--help"}, true, "", "demo", "", -1, true},
        // Scripted runs for tests may skip the waits between frames.
        {{"--script", "a.run", "--full-speed"}, true, "a.run", "", "", -1, false, true},
        {{"--full-speed", "--level", "demo", "--script", "a.run"}, true, "a.run", "demo", "", -1, false, true},
        {{"--full-speed"}, false, "", "", "--full-speed needs --script FILE"},
        {{"--level", "demo", "--full-speed"}, false, "", "", "--full-speed needs --script FILE"},
        {{"--script", "a.run", "--full-speed", "--full-speed"}, false, "", "", "--full-speed is given twice"},
        {{"--full-speed=1", "--script", "a.run"}, false, "", "", "unknown option '--full-speed=1' "},
        // A maintainer's run, with or without a level or a script.
        {{"--editor"}, true, "", "", "", -1, false, false, true},
        {{"--level", "demo", "--editor", "--script", "a.run", "--full-speed"}, true, "a.run", "demo", "", -1, false,
         true, true},
        {{"--editor", "--editor"}, false, "", "", "--editor is given twice"},
    };
    for (const OptionsCase& c : cases) {
        // The program name comes first, as in main, so the row without arguments still passes a
        // count of 1.
        std::vector<const char*> argv = {"game"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const char* a : argv)
            trace += std::string(a) + " ";
        SCOPED_TRACE(trace);

        GameOptions options;
        // Left in place before parsing to show that the parser clears the script name: a row such
        // as --level demo expects it empty and would otherwise find this text.
        options.scriptFile = "left over";
        std::string error;
        // A row with the wrong verdict ends the whole test here, so the rows after it aren't
        // tried; wrong fields or messages further down only mark a failure and go on.
        ASSERT_EQ(ParseGameOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.accepted);
        // The fields are compared only after an accepted line; what a refused one leaves in the
        // options isn't checked.
        if (c.accepted) {
            EXPECT_EQ(options.scriptFile, c.script);
            EXPECT_EQ(options.levelName, c.level);
            EXPECT_EQ(options.startState, c.state);
            EXPECT_EQ(options.help, c.help);
            EXPECT_EQ(options.fullSpeed, c.fullSpeed);
            EXPECT_EQ(options.editor, c.editor);
        } else {
            std::string expected = c.error;
            // For --scrip the row holds "unknown option '--scrip' ", so the usage text is joined
            // on right after the space. "--script needs a file" ends in a letter and is compared
            // as it stands.
            if (expected.back() == ' ')
                expected += USAGE;
            EXPECT_EQ(error, expected);
        }
    }
}

TEST(GameOptions, TheHelpTextNamesEveryOption)
{
    const std::string help = GameOptionsHelp();
    // These are searched as plain pieces of text, wherever they stand, so their order and layout
    // are free but the wording and the single spaces inside them are not.
    for (const char* option : {"--script FILE", "--full-speed", "--level NAME", "--state ID", "--editor", "--help", "7 continue screen",
                               "8 level summary"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

} // namespace
