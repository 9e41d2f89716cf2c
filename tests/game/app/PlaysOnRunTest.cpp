// The real game on a copy of its data with a file it can play on without
// damaged, read from outside as a launcher reads it: it plays on and ends as
// any run does (status 0, nothing on standard output), and names the file
// once on standard error ("game: FILE: WHAT"). Pictures:
// tests/output/plays_on_*.png.

#include "DamagedBytes.h"
#include "OutputsApartRun.h"
#include "PictureChecks.h"
#include "PipeWriterStandIn.h"
#include "ProgressFile.h"
#include "StagedGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

using namespace test;

// The run ended as any run does and named the file once, saying what is wrong.
void expectPlayedOnNaming(const ApartRun& run, const std::string& file)
{
    const std::string errors = run.errors.substr(0, 2000);
    ASSERT_FALSE(run.timedOut) << errors;
    ASSERT_EQ(run.signal, 0) << errors;
    EXPECT_EQ(run.status, 0) << errors;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.errors.find("Assertion"), std::string::npos) << errors;
    const std::vector<std::string> lines = gameLines(run.errors);
    ASSERT_EQ(lines.size(), 1u) << errors;
    EXPECT_EQ(lines[0].rfind("game: " + file + ": ", 0), 0u) << lines[0];
    EXPECT_GT(lines[0].size(), ("game: " + file + ": ").size()) << "what is wrong is said";
}

std::string outputPath(const std::string& picture) { return TempDir::outputDir() + "/" + picture; }

const int STATE_SPLASH = 2;

// The logo's 5 s and the legal notice's 3 s with their fades, and a while
// on the splash, whose prompt shows in the second half of each second.
const int PROMPT_SHOWN_MS = 10700;
const int PAST_THE_SPLASH_MS = 10800;

struct PictureCase
{
    const char* name;
    std::string file;
    // Null: the file is removed.
    std::function<std::string(std::string)> damage;
    std::vector<std::string> arguments;
    // The run goes on from the legal notice to the splash.
    bool toTheSplash;
};

// The legal notice and the splash only leave their picture out: the timer
// runs and the splash still waits for a tap with its prompt over black.
TEST(PlaysOnRun, ADamagedSplashOrLegalPictureIsNamedOnceAndTheGamePlaysOn)
{
    const std::string legal = "data/iphone_legal.png";
    const std::string splash = "data/TQQel_splash_480x320.png";
    const std::vector<std::string> plainStart = {};
    const PictureCase cases[] = {
        {"legal cut", legal, cutInHalf, plainStart, true},
        {"legal missing", legal, nullptr, {"--state", "1"}, true},
        {"splash cut", splash, cutInHalf, plainStart, true},
        {"splash flipped", splash, flippedAfterHeader, {"--state", "2"}, false},
    };
    const std::string shot = "plays_on_splash_cut.png";
    std::filesystem::remove(outputPath(shot));

    StagedGameData game;
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.damage)
            game.replace(c.file, c.damage(StagedGameData::original(c.file)));
        else
            std::filesystem::remove(game.root() + "/" + c.file);
        const bool pictured = std::string(c.name) == "splash cut";
        game.write("run.txt", (pictured ? "at " + std::to_string(PROMPT_SHOWN_MS) + " screenshot " + outputPath(shot) + "\n" : std::string()) + "at " +
                                  std::to_string(PAST_THE_SPLASH_MS) + " quit\n");
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--script", "run.txt"});
        const ApartRun run = runGameApart(game.program(), arguments, game.root());
        game.restore(c.file);

        expectPlayedOnNaming(run, c.file);
        if (c.toTheSplash) {
            EXPECT_EQ(stateChanges(run.errors, STATE_SPLASH).size(), 1u) << run.errors.substr(0, 2000);
        }
    }

    // The splash without its picture: its prompt over black.
    const Picture shown = load(shot.c_str());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(countIn(shown.get(), 0, 0, 480, 200, [](PicturePixel p) { return p.r + p.g + p.b > 30; }), 0)
        << "nothing behind the prompt";
    EXPECT_GT(countIn(shown.get(), 0, 200, 480, 120, isBright), 100) << "the prompt";
}

// The main menu's online button without its picture: the menu plays on with
// no button drawn, and names the file once a visit.
TEST(PlaysOnRun, TheMenusOnlineButtonWithoutItsPictureIsNamedOnce)
{
    const std::string icon = "data/2d/lumora.png";
    const std::string sprite = "data/2d/lumora.bsprite";
    const struct {
        const char* name;
        std::string file;
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"picture cut", icon, cutInHalf},
        {"picture flipped", icon, flippedAfterHeader},
        {"sprite missing", sprite, nullptr},
    };
    StagedGameData game;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.damage)
            game.replace(c.file, c.damage(StagedGameData::original(c.file)));
        else
            std::filesystem::remove(game.root() + "/" + c.file);
        game.write("run.txt", "at 1500 quit\n");
        const ApartRun run = runGameApart(game.program(), {"--state", "3", "--script", "run.txt"}, game.root());
        game.restore(c.file);

        expectPlayedOnNaming(run, c.file);
    }
}

// A sound that is no sound file: a named pipe (whose open used to wait for a
// writer for ever, holding the splash or the loading screen; a writer of
// the test's lets such a wait go), a folder, or
// music of 4 GiB + 3 bytes (once played as its first 3 bytes). The game plays
// on without it, past the splash into the menu or into the level, and the
// mixer names it once, however often the music starts, with the opener's
// reason, below the game's folder as the game names its other files.
TEST(PlaysOnRun, ASoundThatIsNoSoundFileIsNamedOnceAndTheGamePlaysOn)
{
    // The main menu reached, or the level loaded and faded in.
    const std::string MAIN_MENU = "now 3 ";
    const std::string LEVEL_SHOWN = "fade 0/1500";
    const std::string menuMusic = "data/sounds/MUSIC/m_menu.wav";
    const std::string levelMusic = "data/sounds/MUSIC/m_junkyard.wav";
    const std::string levelEffect = "data/sounds/SFX/BENJI.wav";
    const auto pipe = [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); };
    const auto folder = [](const std::string& path) { std::filesystem::create_directory(path); };
    const auto fourGiBAnd3 = [](const std::string& path) {
        std::ofstream(path, std::ios::binary) << "RIFF";
        std::filesystem::resize_file(path, 0x100000003ULL);
    };
    const std::vector<std::string> toTheMenu = {"--script", "to_menu.txt"};
    const std::vector<std::string> level = {"--level", "newScrapvale", "--script", "level.txt"};
    const struct
    {
        const char* name;
        std::vector<std::string> files;
        std::function<void(const std::string&)> stage;
        std::string reason;
        std::vector<std::string> arguments;
        std::string reached;
    } cases[] = {
        {"menu music a pipe", {menuMusic}, pipe, "not a regular file", toTheMenu, MAIN_MENU},
        {"a tap's effect a folder", {"data/sounds/SFX/BROWSE.wav"}, folder, "a folder", toTheMenu, MAIN_MENU},
        {"menu music of 4 GiB + 3", {menuMusic}, fourGiBAnd3,
         "too large: 4294967299 bytes, more than the 2147483647 a file may hold", toTheMenu, MAIN_MENU},
        {"the level's music and effect pipes", {levelMusic, levelEffect}, pipe, "not a regular file", level,
         LEVEL_SHOWN},
    };
    StagedGameData game;
    // The splash is up from 9075 ms on; a tap there goes on to the menu.
    game.write("to_menu.txt", quickTap(9500, " 240 160\n") + "at 12000 quit\n");
    game.write("level.txt", "at 3000 quit\n");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> staged;
        for (const std::string& file : c.files) {
            game.remove(file);
            staged.push_back(game.root() + "/" + file);
            c.stage(staged.back());
        }
        ApartRun run;
        {
            // A game that waits on a pipe is let go, and names it with another reason.
            const PipeWriterStandIn writer(staged);
            run = runGameApart(game.program(), c.arguments, game.root());
        }
        for (const std::string& file : c.files)
            game.restore(file);

        const std::string errors = run.errors.substr(0, 3000);
        ASSERT_FALSE(run.timedOut) << errors;
        EXPECT_EQ(run.status, 0) << errors;
        EXPECT_EQ(run.out, "");
        EXPECT_NE(run.errors.find(c.reached), std::string::npos) << errors;
        // As the game names its other files, once each.
        std::vector<std::string> lines;
        for (const std::string& file : c.files)
            lines.push_back("game: " + file + ": " + c.reason);
        std::vector<std::string> named = gameLines(run.errors);
        std::sort(lines.begin(), lines.end());
        std::sort(named.begin(), named.end());
        EXPECT_EQ(named, lines) << errors;
    }
}

// A best time below 0 (here -2^31 ms, once shown as "-35791:23") is none of
// the game's: its card shows no time, as a level never finished does.
TEST(PlaysOnRun, ABestTimeOutOfRangeShowsNoTimeOnItsCard)
{
    // The main page's continue row, and the slot right of the middle card.
    const char* const continueRow = " 240 145\n";
    const char* const rightSlot = " 420 130\n";
    StagedGameData game;
    SavedProgress progress;
    progress.firstBestTime = INT32_MIN;
    game.write("game.sav", progressFile(progress));

    const std::vector<std::string> pictures = {"plays_on_card_time_out_of_range.png", "plays_on_card_never_timed.png"};
    for (const std::string& picture : pictures)
        std::filesystem::remove(outputPath(picture));
    game.write("run.txt", quickTap(1600, continueRow) + "at 2700 screenshot " + outputPath(pictures[0]) + "\n" +
                              quickTap(2800, rightSlot) + "at 4200 screenshot " + outputPath(pictures[1]) + "\n" +
                              "at 4300 quit\n");
    const ApartRun run = runGameApart(game.program(), {"--state", "3", "--script", "run.txt"}, game.root());
    ASSERT_FALSE(run.timedOut) << run.errors.substr(0, 2000);
    ASSERT_EQ(run.status, 0) << run.errors.substr(0, 2000);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(gameLines(run.errors), std::vector<std::string>{});

    const Picture outOfRange = load(pictures[0].c_str());
    const Picture neverTimed = load(pictures[1].c_str());
    ASSERT_TRUE(outOfRange && neverTimed);
    // The best-time line under the middle card: written, and the same as
    // under the next card's, whose level has no time.
    const int left = 120, top = 242, width = 240, height = 18;
    EXPECT_GT(countIn(outOfRange.get(), left, top, width, height, isBright), 150) << "the line is written";
    EXPECT_EQ(differingPixelsIn(outOfRange.get(), neverTimed.get(), left, top, width, height), 0);
    // The cards themselves moved.
    EXPECT_GT(differingPixelsIn(outOfRange.get(), neverTimed.get(), 140, 95, 200, 130), 1000);
}

} // namespace
