// The real game when a save file stands but cannot be read: one the player
// may not read (as a run with sudo leaves it: here mode 000, the game run
// without the rights that pass over a file's mode), a folder, a cut file or random bytes in place of game.sav, a damaged
// option.sav or trophy.sav. The game names the file on standard error, tells
// the player once over the first screen, plays on as without progress, and
// the first save over the file keeps its bytes beside it as "<name>.bad".
// The notice's picture is left in the tests' output folder to be looked at.

#include "OutputsApartRun.h"
#include "PictureChecks.h"
#include "ProgressFile.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace unread_save_run {

using namespace test;

// Points of the 480 x 320 screen: the notice's second button (no), a press
// that ends the notice, the main page's first row (new game, without
// progress) and the difficulty page's second row.
const char* const NO_BUTTON = " 230 235\n";
const char* const SCREEN_MIDDLE = " 240 160\n";
const char* const FIRST_ROW = " 240 145\n";
const char* const NORMAL_ROW = " 240 147\n";

const char* const NOTICE_PICTURE = "unread_save_notice.png";

const std::string KEPT_ASIDE = "; kept aside before the next save over it";

std::string bytesOf(const std::string& path) { return TempDir::contents(path); }

// The notice over the main page: its lines of text above the two buttons.
bool showsTheNotice(const std::string& picturePath)
{
    vuz::video::IImage* notice = loadPicture(picturePath);
    if (!notice)
        return false;
    // The notice's own letters on its dark panel: the shortest line, the
    // settings', lights some 900 pixels.
    const bool message = countIn(notice, 20, 60, 440, 40, isBright) > 400;
    const bool buttons = countIn(notice, 200, 160, 60, 20, isLabelYellow) > 60 &&
                         countIn(notice, 200, 228, 60, 20, isLabelYellow) > 30;
    notice->drop();
    return message && buttons;
}

TEST(ScriptedRun, ASaveThatCannotBeReadIsToldAndKeptAsideByTheFirstSaveOverIt)
{
    SavedProgress finishedFirst;
    finishedFirst.firstBestTime = 65000;
    const std::string progress = progressFile(finishedFirst);
    std::mt19937 random(139);
    std::string noise(progress.size(), '\0');
    for (char& byte : noise)
        byte = static_cast<char>(random() & 0xFF);
    const std::string fourBytes = "\x01\x02\x03\x04";

    const struct
    {
        const char* what;
        std::string file;
        std::string bytes;
        bool folder;
        bool asPlayer;
        // What the line says after "game: FILE: "; empty for any reason.
        std::string report;
        // A new game writes game.sav; option.sav is written at the end.
        bool writtenOver;
    } cases[] = {
        {"game.sav the player cannot read", "game.sav", progress, false, true, "permission denied", true},
        {"game.sav a folder", "game.sav", "", true, false, "a folder", true},
        {"game.sav cut", "game.sav", progress.substr(0, 40), false, false,
         "cut short: its counts ask for more bytes than it has", true},
        {"game.sav of random bytes", "game.sav", noise, false, false, "", true},
        {"option.sav cut", "option.sav", fourBytes, false, false, "size 4, not 15", true},
        {"trophy.sav cut", "Lumora_Data/trophy.sav", fourBytes, false, false, "size 4, not 1024", false},
    };
    const std::string script = "at 600 screenshot notice.png\n" + quickTap(1000, NO_BUTTON) +
                               quickTap(2400, SCREEN_MIDDLE) + quickTap(4000, FIRST_ROW) +
                               quickTap(5500, NORMAL_ROW) + "at 6500 quit\n";
    bool pictureKept = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        stageGameWithTuning(dir, {});
        dir.write("unread.run", script);
        if (c.folder)
            dir.write(c.file + "/inside", progress);
        else
            dir.write(c.file, c.bytes);
        std::vector<std::string> arguments = {"--state", "3", "--script", "unread.run"};
        GameRun run;
        if (c.asPlayer) {
            // The game without the rights that pass over a file's mode.
            std::filesystem::permissions(dir.path(c.file), std::filesystem::perms::none);
            arguments.insert(arguments.begin(), {"--bounding-set=-all", "--inh-caps=-all", dir.path("game"),
                                                 "--full-speed"});
            run = runGame(arguments, dir.root(), "dummy", "/usr/bin/setpriv", RUN_LIMIT, Pacing::Paced);
        } else {
            run = runGame(arguments, dir.root(), "dummy", dir.path("game").c_str());
        }
        ASSERT_EQ(run.signal, 0) << run.errors;
        ASSERT_EQ(run.status, 0) << run.errors;

        // Named once and told over the main page.
        const std::vector<std::string> lines = gameLines(run.errors);
        ASSERT_EQ(lines.size(), 1u) << run.errors;
        const std::string named = "game: " + c.file + ": ";
        EXPECT_EQ(lines[0].compare(0, named.size(), named), 0) << lines[0];
        if (!c.report.empty()) {
            EXPECT_EQ(lines[0], named + c.report + KEPT_ASIDE);
        }
        EXPECT_EQ(lines[0].substr(lines[0].size() - KEPT_ASIDE.size()), KEPT_ASIDE);
        EXPECT_TRUE(showsTheNotice(dir.path("notice.png")));

        // The new game's progress written, and the old bytes still there:
        // beside the new file once one was written over them, in place
        // otherwise.
        const std::string kept = c.writtenOver ? dir.path(c.file + ".bad") : dir.path(c.file);
        if (c.asPlayer)
            std::filesystem::permissions(kept, std::filesystem::perms::owner_read);
        if (c.folder)
            EXPECT_EQ(bytesOf(kept + "/inside"), progress);
        else
            EXPECT_EQ(bytesOf(kept), c.bytes);
        EXPECT_FALSE(std::filesystem::exists(dir.path(c.file + ".bad2")));
        EXPECT_EQ(bytesOf(dir.path("game.sav")).substr(0, 4), std::string("\x01\x00\x00\x01", 4))
            << "version 1, nothing unlocked, normal: the new game's progress";

        if (!pictureKept) {
            std::filesystem::copy_file(dir.path("notice.png"), TempDir::outputDir() + "/" + NOTICE_PICTURE,
                                       std::filesystem::copy_options::overwrite_existing);
            pictureKept = true;
        }
    }
}

} // namespace unread_save_run
