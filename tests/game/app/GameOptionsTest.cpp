#include "app/GameOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OptionsCase
{
    std::vector<const char*> arguments; // after the program name
    bool accepted;
    const char* script;
    const char* level;
    const char* error;
};

TEST(GameOptions, CommandLines)
{
    const char* const USAGE = "(usage: game [--script FILE] [--level NAME])";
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
    };
    for (const OptionsCase& c : cases) {
        std::vector<const char*> argv = {"game"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::string trace;
        for (const char* a : argv)
            trace += std::string(a) + " ";
        SCOPED_TRACE(trace);

        GameOptions options;
        options.scriptFile = "left over";
        std::string error;
        ASSERT_EQ(ParseGameOptions(static_cast<int>(argv.size()), argv.data(), options, error), c.accepted);
        if (c.accepted) {
            EXPECT_EQ(options.scriptFile, c.script);
            EXPECT_EQ(options.levelName, c.level);
        } else {
            std::string expected = c.error;
            if (expected.back() == ' ')
                expected += USAGE;
            EXPECT_EQ(error, expected);
        }
    }
}

} // namespace
