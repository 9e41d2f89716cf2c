// The program with no X display, read from outside as a launcher would: its
// status, what it writes on standard error and what on standard output apart.
// Unless SDL_VIDEODRIVER names one, SDL's text-terminal drivers never take
// the terminal: the game ends with 255 and one line; a driver named is used.

#include "AppTestData.h"
#include "OutputsApartRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The program in folder with no X display, the variables given, no input,
// both outputs read apart.
test::ApartRun runWithoutDisplay(const std::string& program, const std::vector<std::string>& arguments,
                                 const std::string& folder, std::vector<test::Variable> variables,
                                 std::chrono::seconds limit)
{
    variables.insert(variables.begin(), {"DISPLAY", nullptr});
    return test::runGameApart(program, arguments, folder, limit, variables);
}

const char* const NO_WINDOW_LINE = "SDL error: no window could be opened: the x11 video driver found no X display, "
                                   "and SDL_VIDEODRIVER names no other driver\n";

// Without an X display SDL 1.2 would fall back on its text-terminal driver:
// it drew the game as characters on a known terminal until killed, and on an
// unknown one its terminal library ended the process at once.
TEST(NoWindow, WithoutADriverNamedTheGameEndsWith255AndOneLine)
{
    const struct
    {
        const char* what;
        std::vector<test::Variable> variables;
    } cases[] = {
        {"on a terminal", {{"SDL_VIDEODRIVER", nullptr}, {"TERM", "xterm"}}},
        {"on no known terminal", {{"SDL_VIDEODRIVER", nullptr}, {"TERM", nullptr}}},
        {"with SDL_VIDEODRIVER empty", {{"SDL_VIDEODRIVER", ""}, {"TERM", "xterm"}}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // It ends before it reads any data: a run still going is the fault.
        const test::ApartRun run = runWithoutDisplay(GAME_EXECUTABLE, {}, dir.root(), c.variables, std::chrono::seconds(20));
        EXPECT_FALSE(run.timedOut) << "still running: " << run.errors;
        EXPECT_EQ(run.status, 255);
        EXPECT_EQ(run.errors, NO_WINDOW_LINE);
        EXPECT_EQ(run.out, "") << "the terminal was taken";
    }
}

// A text driver named by the user is the user's choice: the game runs on it
// (here a script that quits at once) and ends as any run does.
TEST(NoWindow, ATextDriverNamedInSDLVideoDriverIsUsed)
{
    test::TempDir dir;
    test::writeAppData(dir);
    const std::string program = dir.path("game");
    std::filesystem::copy_file(GAME_EXECUTABLE, program);
    dir.write("quit.run", "at 300 quit\n");
    const test::ApartRun run = runWithoutDisplay(program, {"--script", "quit.run"}, dir.root(),
                                          {{"SDL_VIDEODRIVER", "caca"}, {"TERM", "xterm"}}, std::chrono::seconds(60));
    ASSERT_FALSE(run.timedOut) << "still running: " << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors.find("SDL error"), std::string::npos) << run.errors;
    EXPECT_NE(run.out, "") << "nothing drawn on the terminal";
}

} // namespace
