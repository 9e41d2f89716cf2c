// The real game entering the online client beside a damaged font pack: the
// client cannot read its own fonts, so it names the pack on standard error
// and in its error box, written in the GUI's built-in font, and a tap gives
// the screen back to the game's main menu; likewise without its string pack,
// or with a folder in its place.
// Pictures: tests/output/online_broken_font*.png, online_missing_strings*.png,
// online_folder_strings*.png.

#include "engine/gui/BuiltInInk.h"
#include "OnlineRunSupport.h"
#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include "gui/BuiltInFont.h"
#include "video/IImage.h"

#include "DamagedBytes.h"
#include "OutputsApartRun.h"
#include "StagedGameData.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace test;


// The line the client writes about the pack, without its end; empty for none.
std::string clientLine(const std::string& errors)
{
    const std::string start = "online client: ";
    const size_t at = errors.find(start);
    if (at == std::string::npos)
        return std::string();
    const size_t end = errors.find('\n', at);
    return errors.substr(at + start.size(), end == std::string::npos ? std::string::npos : end - at - start.size());
}

TEST(OnlineBrokenPackRun, ADamagedFontPackIsNamedInTheBuiltInFontAndATapGivesTheScreenBack)
{
    TempDir dir;
    // No server is started: a client with a broken pack meets none.
    stageOnlineGame(dir, "127.0.0.1");
    dir.write("lmo_font.pak", cutInHalf(TempDir::contents(dir.path("lmo_font.pak"))));

    const std::vector<std::string> pictures = {"online_broken_font.png", "online_broken_font_back.png"};
    removePictures(pictures);
    dir.write("online.run", shotAt(1000, pictures[0]) + tap(1500, ANYWHERE) + shotAt(4000, pictures[1]) +
                                "at 4100 quit\n");
    const GameRun run = runGame({"--state", "10", "--script", "online.run"}, dir.root(), "dummy",
                                dir.path("game").c_str());
    ASSERT_EQ(0, run.status) << run.errors;
    ASSERT_TRUE(picturesTaken(pictures));

    const std::string fault = clientLine(run.errors);
    EXPECT_EQ(fault.rfind("lmo_font.pak: ", 0), 0u) << run.errors;
    EXPECT_GT(fault.size(), std::string("lmo_font.pak: ").size()) << "what is wrong is said";

    // Between the box's title and its rounded bottom only the fault is
    // white: exactly its ink in the built-in font.
    const Picture shown = load(pictures[0].c_str());
    ASSERT_NE(shown, nullptr);
    const int white = countIn(shown.get(), 108, 110, 264, 95, [](PicturePixel p) {
        return p.r > 230 && p.g > 230 && p.b > 230;
    });
    const int expected = builtInInk(fault);

    EXPECT_GT(expected, 200);
    EXPECT_NEAR(white, expected, expected / 20);

    // The tap ended the client: the game's main menu took the screen back.
    const Picture back = load(pictures[1].c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_GT(differingPixels(shown.get(), back.get()), 320 * 480 / 2);
}

// Without lmo_str.pak, and with no tables beside the game, every label would
// read "?": the client names the pack in its error box, in its own fonts, as
// it names a damaged one, with why it did not open: missing, or a folder in
// its place.
TEST(OnlineBrokenPackRun, AStringPackThatDoesNotOpenIsNamedWithWhyAndATapGivesTheScreenBack)
{
    const struct
    {
        const char* why;
        const char* pictures;
        bool folder;
    } cases[] = {
        {"missing", "online_missing_strings", false},
        {"a folder", "online_folder_strings", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        StagedGameData game;
        for (const char* pack : {"lmo_font.pak", "lmo_res.pak"})
            game.write(pack, StagedGameData::original(pack));
        if (c.folder)
            game.folder("lmo_str.pak");
        game.write("oconf.bar", onlineConfig("127.0.0.1"));

        const std::vector<std::string> pictures = {std::string(c.pictures) + ".png",
                                                   std::string(c.pictures) + "_back.png"};
        removePictures(pictures);
        game.write("online.run", shotAt(1000, pictures[0]) + tap(1500, ANYWHERE) + shotAt(4000, pictures[1]) +
                                     "at 4100 quit\n");
        const ApartRun run = runGameApart(game.program(), {"--state", "10", "--script", "online.run"}, game.root());
        ASSERT_FALSE(run.timedOut) << run.errors;
        ASSERT_EQ(0, run.status) << run.errors;
        // Standard output has the socket threads' notes only.
        EXPECT_EQ(run.out.find("lmo_str.pak"), std::string::npos) << run.out;
        ASSERT_TRUE(picturesTaken(pictures));
        EXPECT_EQ(clientLine(run.errors), std::string("lmo_str.pak: ") + c.why) << run.errors;

        // The box holds the fault in white between its title and its bottom.
        const Picture shown = load(pictures[0].c_str());
        ASSERT_NE(shown, nullptr);
        const int white = countIn(shown.get(), 108, 110, 264, 95, [](PicturePixel p) {
            return p.r > 230 && p.g > 230 && p.b > 230;
        });
        EXPECT_GT(white, 100) << "the fault is written";

        // The tap ended the client: the game's main menu took the screen back.
        const Picture back = load(pictures[1].c_str());
        ASSERT_NE(back, nullptr);
        EXPECT_GT(differingPixels(shown.get(), back.get()), 320 * 480 / 2);
    }
}

} // namespace
