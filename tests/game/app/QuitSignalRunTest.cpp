// SIGTERM and SIGINT end the game as a quit request does (status 0, nothing
// said), within two seconds whatever it is doing: in the menus, while a
// script of the start runs on and on, or while a level's actors are made.
// The game is read from outside as a launcher reads it; each run is stopped
// by the signal the moment its standard error, or the file it has just read,
// shows it is where the test wants it.

#include "OutputsApartRun.h"
#include "StagedGameData.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <vector>

namespace {

const char* const GAME_CONFIG = "data/game_config.lua";
// The first level's actors, made as soon as it is read.
const char* const SCRAPVALE_ACTORS = "data/level/scrapvale/actors.bin";

// Far within the time a script may run, and far beyond the instruction
// limit's pace: each turn copies a long string.
const char* const SLOW_LOOP = "local long = string.rep('x', 100000)\n"
                              "local n = 0\n"
                              "while true do n = n + 1; local longer = long .. n end\n";

// The game's own promise, kept by its one-second backstop after a signal:
// not a wait for the game, which the run awaits by its exit. It is the
// game's time: what the machine kept the game or the test waiting for a
// processor meanwhile does not count against it.
const std::chrono::seconds MOST_AFTER_SIGNAL(2);

struct Interrupted
{
    std::string what;
    std::vector<std::string> arguments;
    // Written on standard error once the game is where the signal must find it.
    std::string mark;
    int signal;
    // Or else read: the game is there once it has read this file.
    std::string read;
};

void expectEachEndsAsAQuit(test::StagedGameData& game, const std::vector<Interrupted>& cases)
{
    for (const Interrupted& c : cases) {
        SCOPED_TRACE(c.what);
        const test::ApartRun run =
            test::runGameApart(game.program(), c.arguments, game.root(), test::RUN_LIMIT, {},
                               {c.mark, c.signal, false, c.read.empty() ? "" : game.root() + "/" + c.read});
        const std::string errors = run.errors.substr(0, 2000);
        ASSERT_TRUE(run.signalled) << "the game never showed " << c.mark << c.read << ": " << errors;
        ASSERT_FALSE(run.timedOut) << errors;
        EXPECT_LT(run.endedAfterSignal - run.keptWaitingAfterSignal, MOST_AFTER_SIGNAL)
            << "ended " << run.endedAfterSignal.count() << " s after the signal, of which "
            << run.keptWaitingAfterSignal.count() << " s waiting for a processor";
        EXPECT_EQ(run.signal, 0);
        EXPECT_EQ(run.status, 0) << errors;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.errors.find("game: "), std::string::npos) << errors;
        EXPECT_EQ(run.errors.find("Assertion"), std::string::npos) << errors;
    }
}

} // namespace

TEST(QuitSignalRun, ASignalEndsTheStartWhileItsScriptRunsOnAndOn)
{
    test::StagedGameData game;
    game.replace(GAME_CONFIG, SLOW_LOOP + test::StagedGameData::original(GAME_CONFIG));
    expectEachEndsAsAQuit(game, {
                                    {"SIGTERM", {}, "", SIGTERM, GAME_CONFIG},
                                    {"SIGINT", {}, "", SIGINT, GAME_CONFIG},
                                });
}

// One call of Lua's library that runs on and on: no instruction of the
// script comes to look at the request.
TEST(QuitSignalRun, ASignalEndsTheStartWhileOneLibraryCallRunsOnAndOn)
{
    test::StagedGameData game;
    // Each further 'a*' doubles the ways the matcher tries.
    game.replace(GAME_CONFIG, "string.find(string.rep('a', 40), string.rep('a*', 40) .. 'b')\n" +
                                  test::StagedGameData::original(GAME_CONFIG));
    expectEachEndsAsAQuit(game, {{"SIGTERM", {}, "", SIGTERM, GAME_CONFIG}});
}

// The level's first dog asks for its tuning while the level loads; the
// signal comes as its actors are made, before or while the dog's tuning runs.
TEST(QuitSignalRun, ASignalEndsALevelWhileItsActorsAreMade)
{
    test::StagedGameData game;
    game.replace(GAME_CONFIG,
                 test::StagedGameData::original(GAME_CONFIG) + "\nfunction dog_params()\n" + SLOW_LOOP + "end\n");
    // A file of this folder's own, which no other run reads.
    game.replace(SCRAPVALE_ACTORS, test::StagedGameData::original(SCRAPVALE_ACTORS));
    expectEachEndsAsAQuit(game, {
                                    {"SIGTERM", {"--level", "newScrapvale"}, "", SIGTERM, SCRAPVALE_ACTORS},
                                });
}

// SDL's own handler would only post a quit event; the game's takes its place.
TEST(QuitSignalRun, ASignalEndsTheMenus)
{
    test::StagedGameData game;
    game.write("late.txt", "at 600000 quit\n");
    expectEachEndsAsAQuit(game, {
                                    {"SIGTERM", {"--state", "3", "--script", "late.txt"}, "music: ", SIGTERM, ""},
                                    {"SIGINT", {"--state", "3", "--script", "late.txt"}, "music: ", SIGINT, ""},
                                });
}
