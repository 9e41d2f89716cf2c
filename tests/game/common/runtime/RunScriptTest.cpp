/*
 * Checks the reader that turns a text script into a list of timed input actions. ParseRunScript
 * takes the text and gives either the actions, each with its time and source line, or a single
 * fault with its line and message and an empty list. LoadRunScript does the same for a file and
 * puts the path into the message. The tests of accepted scripts turn each action back into one
 * line of text, so a whole script is compared as a list of strings.
 */
#include "common/runtime/RunScript.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Kind = RunScriptAction::Kind;

// What a test compares of an action.
std::string describe(const RunScriptAction& a)
{
    // Indexed by the numeric value of the kind, so the order has to follow the enumeration; a kind
    // inserted there needs its name at the same place here.
    static const char* const NAMES[] = {"down", "move", "up", "pad", "screenshot", "quit", "tilt", "key", "mouse",
                                        "wait"};
    // Indexed by the condition in the same way, so the order matters here too.
    static const char* const CONDITIONS[] = {"state", "online", "file"};
    std::string out = std::to_string(a.line) + ": at " + std::to_string(a.time) + " " + NAMES[a.kind];
    // Only the fields that mean something for the kind are printed. The others are left out, so a
    // wrong value in one of them would go unnoticed.
    switch (a.kind) {
    case RunScriptAction::FINGER_DOWN:
    case RunScriptAction::FINGER_MOVE:
    case RunScriptAction::FINGER_UP:
        out += " " + std::to_string(a.finger) + " " + std::to_string(a.x) + " " + std::to_string(a.y);
        break;
    case RunScriptAction::SCREENSHOT:
        // The brackets make a blank left at either end of the name visible.
        out += " [" + a.file + "]";
        break;
    case RunScriptAction::KEY:
        // Codes are printed in decimal, whatever form the script used.
        out += " " + std::to_string(a.code) + (a.down ? " down" : " up");
        break;
    case RunScriptAction::MOUSE:
        out += " " + std::to_string(a.code) + " " + std::to_string(a.x) + " " + std::to_string(a.y);
        break;
    case RunScriptAction::WAIT:
        // A wait for a file carries a name and the other two a number, so the condition decides
        // which field is shown. The deadline is in seconds, unlike the time of the action, which
        // is in milliseconds.
        out += " " + std::to_string(a.deadline) + " s " + CONDITIONS[a.condition] + " " +
               (a.condition == RunScriptAction::FILE_EXISTS ? "[" + a.file + "]" : std::to_string(a.code));
        break;
    default:
        break;
    }
    return out;
}

// For scripts that must be accepted. A refusal is reported with its line and message but does not
// stop the test, so the caller's comparison still runs.
std::vector<std::string> parse(const std::string& text)
{
    std::vector<RunScriptAction> actions;
    RunScriptError error;
    EXPECT_TRUE(ParseRunScript(text, actions, error)) << error.line << ": " << error.message;
    std::vector<std::string> out;
    for (const RunScriptAction& a : actions)
        out.push_back(describe(a));
    return out;
}

TEST(RunScript, ReadsEveryActionWithItsLine)
{
    const std::string script = "# two fingers on the pad\n"
                               "\n"
                               "at 0 pad\n"
                               "  at 100\tdown 0 140 235  \n"
                               "at 100 down 255 479 319\r\n"
                               "   # an indented comment\n"
                               "at 250 move 0 0 0\n"
                               "at 250 up 0 0 0\n"
                               "at 400 screenshot  out/two fingers.PNG \n"
                               "at 400 down 0 1 2\n"
                               "at 4294967295 quit";
    // The file name runs to the end of the line: the blank inside it stays, those around it go,
    // and the ending is accepted in capitals.
    EXPECT_EQ(parse(script), (std::vector<std::string>{
                                 "3: at 0 pad",
                                 "4: at 100 down 0 140 235",
                                 "5: at 100 down 255 479 319",
                                 "7: at 250 move 0 0 0",
                                 "8: at 250 up 0 0 0",
                                 "9: at 400 screenshot [out/two fingers.PNG]",
                                 "10: at 400 down 0 1 2",
                                 "11: at 4294967295 quit",
                             }));
}

TEST(RunScript, ReadsKeysAndTheMouse)
{
    // 0x71 is 7 * 16 + 1 = 113. A key may go up without having gone down in the script, which a
    // finger may not. Code 255 and mouse kind 6 are the highest accepted.
    const std::string script = "at 10 key 0x71 up\n"
                               "at 10 key 255 down\n"
                               "at 20 mouse 4 479 319\n"
                               "at 20 mouse 6 0 0";
    EXPECT_EQ(parse(script), (std::vector<std::string>{
                                 "1: at 10 key 113 up",
                                 "2: at 10 key 255 down",
                                 "3: at 20 mouse 4 479 319",
                                 "4: at 20 mouse 6 0 0",
                             }));
}

TEST(RunScript, ReadsWaitsForAStateAScreenOrAFile)
{
    // The deadlines 1 and 3600 are the two ends of the allowed range. An action may share its time
    // with the wait before it, as at 300, and stays behind it in the list.
    const std::string script = "at 0 wait 60 state 3\n"
                               "at 0 wait 1 online 10\n"
                               "at 300 wait 3600 file  marks/carol greeted \n"
                               "at 300 down 0 1 2";
    EXPECT_EQ(parse(script), (std::vector<std::string>{
                                 "1: at 0 wait 60 s state 3",
                                 "2: at 0 wait 1 s online 10",
                                 "3: at 300 wait 3600 s file [marks/carol greeted]",
                                 "4: at 300 down 0 1 2",
                             }));
}

TEST(RunScript, EmptyScriptsHaveNoActions)
{
    for (const char* text : {"", "\n\n", "# nothing\n  \t\n"})
        EXPECT_TRUE(parse(text).empty()) << text;
}

TEST(RunScript, FaultsNameTheirLine)
{
    struct Case
    {
        const char* script;
        int line;
        const char* message;
    };
    // Many cases sit just outside a limit, such as finger 256, x 480, y 320, key 0x100 or a
    // deadline of 3601. Words are taken by position, so in "wait state 3" it is 'state' that is
    // refused as the deadline. Actions are case sensitive, and '#' starts a comment only at the
    // beginning of a line. Some rules need memory of earlier lines: times may not go back, a
    // finger must be down to move or go up, and a quit has to be last.
    const Case cases[] = {
        {"quit", 1, "a line starts with 'at <ms>', not 'quit'"},
        {"at", 1, "no time after 'at'"},
        {"at -5 quit", 1, "'-5' is not a time in milliseconds"},
        {"at 1.5 quit", 1, "'1.5' is not a time in milliseconds"},
        {"at 4294967296 quit", 1, "'4294967296' is not a time in milliseconds"},
        {"at 200 pad\nat 100 pad", 2, "time 100 goes back before 200"},
        {"at 10", 1, "no action after 'at 10'"},
        {"at 10 jump", 1, "unknown action 'jump'"},
        {"at 10 DOWN 0 1 1", 1, "unknown action 'DOWN'"},
        {"at 10 down 0 1", 1, "down needs <finger> <x> <y>"},
        {"at 10 down 256 1 1", 1, "'256' is not a finger (0 to 255)"},
        {"at 10 down one 1 1", 1, "'one' is not a finger (0 to 255)"},
        {"at 10 down 0 480 1", 1, "x '480' is not a pixel of the screen (0 to 479)"},
        {"at 10 down 0 1 320", 1, "y '320' is not a pixel of the screen (0 to 319)"},
        {"at 10 down 0 -1 5", 1, "x '-1' is not a pixel of the screen (0 to 479)"},
        {"at 10 down 0 1 2 3", 1, "unexpected '3' after the down"},
        {"at 10 pad now", 1, "unexpected 'now' after the pad"},
        {"at 10 quit # end", 1, "unexpected '#' after the quit"},
        {"at 10 down 0 1 1\n# again\nat 20 down 0 1 1", 3, "finger 0 is already down"},
        {"at 10 move 3 1 1", 1, "finger 3 is not down"},
        {"at 10 down 3 1 1\nat 20 up 3 1 1\nat 30 up 3 1 1", 3, "finger 3 is not down"},
        {"at 10 screenshot", 1, "screenshot needs a file name"},
        {"at 10 screenshot   \t", 1, "screenshot needs a file name"},
        {"at 10 screenshot shot.bmp", 1, "screenshot 'shot.bmp' is not a .png file"},
        {"at 10 screenshot .png.txt", 1, "screenshot '.png.txt' is not a .png file"},
        {"at 10 quit\n\n# done\nat 20 pad", 4, "nothing can follow the quit on line 1"},
        {"at 10 editor", 1, "unknown action 'editor'"},
        {"at 10 key 0x71", 1, "key needs <code> up|down"},
        {"at 10 key 0x100 up", 1, "'0x100' is not a key code (0 to 255)"},
        {"at 10 key 0x-1 up", 1, "'0x-1' is not a key code (0 to 255)"},
        {"at 10 key 0xg up", 1, "'0xg' is not a key code (0 to 255)"},
        {"at 10 key 256 up", 1, "'256' is not a key code (0 to 255)"},
        {"at 10 key 7 pressed", 1, "a key goes 'up' or 'down', not 'pressed'"},
        {"at 10 key 7 up 1", 1, "unexpected '1' after the key"},
        {"at 10 mouse 4 1", 1, "mouse needs <kind> <x> <y>"},
        {"at 10 mouse 7 1 1", 1, "'7' is not a mouse event kind (0 to 6)"},
        {"at 10 mouse 4 480 1", 1, "x '480' is not a pixel of the screen (0 to 479)"},
        {"at 10 wait", 1, "wait needs <seconds> state|online|file <what>"},
        {"at 10 wait 60", 1, "wait needs <seconds> state|online|file <what>"},
        {"at 10 wait state 3", 1, "'state' is not a deadline in seconds (1 to 3600)"},
        {"at 10 wait 0 state 3", 1, "'0' is not a deadline in seconds (1 to 3600)"},
        {"at 10 wait 3601 state 3", 1, "'3601' is not a deadline in seconds (1 to 3600)"},
        {"at 10 wait 60 screen 3", 1, "a wait is for a state, an online screen or a file, not 'screen'"},
        {"at 10 wait 60 state", 1, "wait for a state needs its number"},
        {"at 10 wait 60 online", 1, "wait for an online screen needs its number"},
        {"at 10 wait 60 state -1", 1, "'-1' is not a game state (0 to 255)"},
        {"at 10 wait 60 online 256", 1, "'256' is not an online screen (0 to 255)"},
        {"at 10 wait 60 state 3 4", 1, "unexpected '4' after the wait"},
        {"at 10 wait 60 file", 1, "wait for a file needs its name"},
        {"at 10 wait 60 file \t ", 1, "wait for a file needs its name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // The list starts with one element, so finding it empty afterwards proves that a fault
        // clears what the caller passed in.
        std::vector<RunScriptAction> actions(1);
        RunScriptError error;
        EXPECT_FALSE(ParseRunScript(c.script, actions, error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_EQ(error.message, c.message);
        EXPECT_TRUE(actions.empty()) << "a faulty script plays nothing";
    }
}

TEST(RunScript, LoadingNamesTheFile)
{
    test::TempDir dir;
    const std::string good = dir.write("good.run", "at 5 pad\nat 9 quit\n");
    // Its first line is valid and the second is not, so the test also shows that the good action
    // before a fault is not handed out.
    const std::string bad = dir.write("bad.run", "at 5 pad\nat 9 fly\n");
    struct Case
    {
        std::string path;
        bool loads;
        std::string message;
    };
    // A fault in the text is given as path, line and message, here ":2:" after the path. A file
    // that cannot be read has no line, so the path stands inside the sentence with the reason
    // after it, and a folder gets a reason of its own.
    const Case cases[] = {
        {good, true, ""},
        {bad, false, bad + ":2: unknown action 'fly'"},
        {dir.path("missing.run"), false, "cannot read script " + dir.path("missing.run") + ": No such file or directory"},
        {dir.root(), false, "cannot read script " + dir.root() + ": it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::vector<RunScriptAction> actions;
        std::string message;
        EXPECT_EQ(LoadRunScript(c.path, actions, message), c.loads);
        EXPECT_EQ(message, c.message);
        // Two actions for the good script and none for the others, including the one that failed
        // only on its second line.
        EXPECT_EQ(actions.size(), c.loads ? 2u : 0u);
    }
}

} // namespace
