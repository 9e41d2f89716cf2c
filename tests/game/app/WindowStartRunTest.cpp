// The game opens its window on every start under an X server with its
// defaults, which resets whenever its last client leaves. SDL's own start
// opens the display, closes it and at once opens it again: without a client
// of the game's own on the display meanwhile, the server reset under that
// second connection and about one start in five ended with 255. A server
// slow to answer (under load) is waited for, and the wait said in one line.

#include "AppTestData.h"
#include "OutputsApartRun.h"
#include "TempDir.h"
#include "VirtualXServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>

namespace {

const int STARTS = 20;

// The game's line while it waits for the server at display.
std::string waitingLine(const std::string& display)
{
    return "game: waiting for the X server at " + display + " ...";
}

// A copy of the game in dir with its data, and a script that quits at its
// first frame: the window opens before it, so a start that ends with 0
// opened it.
std::string stageQuickQuit(test::TempDir& dir)
{
    test::writeAppData(dir);
    const std::string program = dir.path("game");
    std::filesystem::copy_file(GAME_EXECUTABLE, program);
    dir.write("quit.run", "at 0 quit\n");
    return program;
}

// Every line of errors is the waiting line: a busy machine may leave the
// server that slow.
bool onlyWaited(const std::string& errors, const std::string& display)
{
    std::istringstream lines(errors);
    for (std::string line; std::getline(lines, line);)
        if (line != waitingLine(display))
            return false;
    return true;
}

TEST(WindowStartRun, EveryStartOpensUnderAServerThatResetsWhenItsLastClientLeaves)
{
    test::VirtualXServer server;
    ASSERT_FALSE(server.display().empty()) << "the X server (" XVFB_PROGRAM ") did not start";
    test::TempDir dir;
    const std::string program = stageQuickQuit(dir);
    int opened = 0;
    std::string failures;
    for (int start = 1; start <= STARTS; ++start) {
        const test::ApartRun run = test::runGameApart(
            program, {"--script", "quit.run"}, dir.root(), std::chrono::seconds(90),
            {{"DISPLAY", server.display().c_str()}, {"SDL_VIDEODRIVER", nullptr}, {"XAUTHORITY", nullptr}});
        if (!run.timedOut && run.status == 0 && onlyWaited(run.errors, server.display()))
            ++opened;
        else
            failures += "start " + std::to_string(start) + ": status " + std::to_string(run.status) +
                        (run.timedOut ? ", still running" : "") + ": " + run.errors + "\n";
    }
    EXPECT_EQ(opened, STARTS) << failures;
}

// The server takes the game's connection and answers nothing until the game
// has said it waits; it goes on then, and the window opens.
TEST(WindowStartRun, AServerSlowToAnswerIsWaitedForAndTheWaitIsSaidInOneLine)
{
    test::VirtualXServer server;
    ASSERT_FALSE(server.display().empty()) << "the X server (" XVFB_PROGRAM ") did not start";
    test::TempDir dir;
    const std::string program = stageQuickQuit(dir);
    ASSERT_TRUE(server.pause());
    const std::string waiting = waitingLine(server.display());
    test::SignalOnLine goOn{waiting, 0, false, "", [&server] { server.goOn(); }};
    const test::ApartRun run = test::runGameApart(
        program, {"--script", "quit.run"}, dir.root(), std::chrono::seconds(120),
        {{"DISPLAY", server.display().c_str()}, {"SDL_VIDEODRIVER", nullptr}, {"XAUTHORITY", nullptr}}, goOn);
    server.goOn();
    ASSERT_TRUE(run.signalled) << "the wait was never said: " << run.errors;
    ASSERT_FALSE(run.timedOut) << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.errors, waiting + "\n");
    EXPECT_EQ(run.out, "");
}

} // namespace
