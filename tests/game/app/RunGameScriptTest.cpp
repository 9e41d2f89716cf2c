// The readme's first command, `bash scripts/run-game.sh`, on a machine
// without a display: it starts the game under a virtual X server of its own,
// and Ctrl+C, which a terminal sends to the whole job, ends the game with
// status 0 and no X error; the server outlives the game, then goes with it.

#include "OutputsApartRun.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

namespace {

TEST(RunGameScript, CtrlCEndsTheGameOnItsVirtualServerWithStatus0)
{
    test::TempDir dir;
    // Each state the game reaches is traced on standard error, so the first
    // line shows it running in its window; the script would run on for ten
    // minutes of game time.
    const std::string script = dir.write("on.run", "at 600000 quit\n");
    const test::ApartRun run = test::runGameApart(
        "/bin/bash", {RUN_GAME_SCRIPT, "--script", script}, dir.root(), std::chrono::seconds(300),
        {{"DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr}, {"XAUTHORITY", nullptr}, {"BUILD_DIR", VUZ_BUILD_DIR},
         {"BUILD_TYPE", VUZ_BUILD_TYPE}},
        {"state: ", SIGINT, true, ""});
    ASSERT_TRUE(run.signalled) << "the game never ran: " << run.out << run.errors;
    ASSERT_FALSE(run.timedOut) << run.errors;
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0) << run.errors;
    // Nothing but the game's trace ("state: frame ...", "music: frame ..."):
    // no X error as the server went.
    const std::regex trace("[a-z]+: frame [0-9]+ .*");
    std::istringstream errors(run.errors);
    for (std::string line; std::getline(errors, line);)
        EXPECT_TRUE(std::regex_match(line, trace)) << line;
    std::smatch display;
    ASSERT_TRUE(std::regex_search(run.out, display, std::regex("virtual X server \\(:([0-9]+)\\)"))) << run.out;
    EXPECT_FALSE(std::filesystem::exists("/tmp/.X" + display[1].str() + "-lock")) << "the server outlived the script";
}

} // namespace
