// The game opens its window on every start under an X server with its
// defaults, which resets whenever its last client leaves. SDL's own start
// opens the display, closes it and at once opens it again: without a client
// of the game's own on the display meanwhile, the server reset under that
// second connection and about one start in five ended with 255.

#include "AppTestData.h"
#include "OutputsApartRun.h"
#include "TempDir.h"
#include "VirtualXServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

const int STARTS = 20;

TEST(WindowStartRun, EveryStartOpensUnderAServerThatResetsWhenItsLastClientLeaves)
{
    test::VirtualXServer server;
    ASSERT_FALSE(server.display().empty()) << "the X server (" XVFB_PROGRAM ") did not start";
    test::TempDir dir;
    test::writeAppData(dir);
    const std::string program = dir.path("game");
    std::filesystem::copy_file(GAME_EXECUTABLE, program);
    // The window opens before the script's first frame: a start that ends
    // with 0 opened it.
    dir.write("quit.run", "at 0 quit\n");
    int opened = 0;
    std::string failures;
    for (int start = 1; start <= STARTS; ++start) {
        const test::ApartRun run = test::runGameApart(
            program, {"--script", "quit.run"}, dir.root(), std::chrono::seconds(30),
            {{"DISPLAY", server.display().c_str()}, {"SDL_VIDEODRIVER", nullptr}, {"XAUTHORITY", nullptr}});
        if (!run.timedOut && run.status == 0 && run.errors.empty())
            ++opened;
        else
            failures += "start " + std::to_string(start) + ": status " + std::to_string(run.status) +
                        (run.timedOut ? ", still running" : "") + ": " + run.errors + "\n";
    }
    EXPECT_EQ(opened, STARTS) << failures;
}

} // namespace
