// The real game from its main menu through the information page: the help
// pictures with their arrows, the credits scrolling, and the trophy page of
// the credits' first end with saved progress, with pictures left in the
// tests' output folder to be looked at.

#include "ProgressFile.h"
#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen: the main page's information button, the
// information page's help and credits rows, the help page's arrows and the
// back button.
const char* const INFO_BUTTON = " 30 290\n";
const char* const HELP_ROW = " 307 93\n";
const char* const CREDITS_ROW = " 307 213\n";
const char* const NEXT_ARROW = " 197 285\n";
const char* const INFO_BACK_BUTTON = " 37 285\n";

bool isWhitish(PicturePixel p) { return std::min({p.r, p.g, p.b}) > 200; }
// The menus' letters in their many colours.
bool isLit(PicturePixel p) { return std::max({p.r, p.g, p.b}) > 180; }
// The help arrows' orange ring.
bool isOrange(PicturePixel p) { return p.r > 170 && p.g > 70 && p.g < 200 && p.b < 90; }
// The how-to-play picture's stick: its dark grey-blue ring.
bool isStickRing(PicturePixel p) { return p.r < 90 && p.g < 100 && p.b < 120 && p.b >= p.r && p.b > 30; }
// The tilted phone's screen on picture 2, the races'.
bool isPhoneScreen(PicturePixel p) { return p.b > p.r + 50 && p.b > p.g + 30 && p.b > 90; }
// The trophy page's OK button.
bool isOkButtonBlue(PicturePixel p) { return p.b > p.r + 25 && p.b > 50; }

std::string screenshot(int at, const std::string& name)
{
    return "at " + std::to_string(at) + " screenshot " + TempDir::outputDir() + "/" + name + "\n";
}

// The game and its data in a folder of the test's own.
void stageGame(TempDir& dir)
{
    const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
    std::filesystem::copy(gameDir / "data", dir.path("data"), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(GAME_EXECUTABLE, dir.path("game"));
}

// Help, picture 2 with both arrows; back, then the credits twice half a
// second apart while they scroll.
TEST(ScriptedRun, TheInfoPageLeadsToTheHelpPicturesAndTheScrollingCredits)
{
    TempDir dir;
    stageGame(dir);
    const char* const pictures[] = {"info_help_1.png", "info_help_2.png", "info_credits.png",
                                    "info_credits_later.png"};
    for (const char* picture : pictures)
        std::filesystem::remove(TempDir::outputDir() + "/" + picture);
    const std::string script = quickTap(1500, INFO_BUTTON) + quickTap(2400, HELP_ROW)
                               + screenshot(3200, "info_help_1.png") + quickTap(3400, NEXT_ARROW)
                               + screenshot(4000, "info_help_2.png") + quickTap(4200, INFO_BACK_BUTTON)
                               + quickTap(5200, CREDITS_ROW) + screenshot(8400, "info_credits.png")
                               + screenshot(8900, "info_credits_later.png") + "at 9200 quit\n";
    dir.write("info.run", script);
    const GameRun run = runGame({"--state", "3", "--script", "info.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors;

    Picture first = load("info_help_1.png");
    Picture help = load("info_help_2.png");
    Picture credits = load("info_credits.png");
    Picture later = load("info_credits_later.png");
    ASSERT_TRUE(first && help && credits && later);

    // Picture 1: its badge, and the stick, drawn above the back button.
    EXPECT_GT(countIn(first.get(), 20, 20, 60, 60, isWhitish), 300) << "the badge";
    EXPECT_GT(countIn(first.get(), 60, 215, 46, 40, isStickRing), 300) << "the stick";

    // Picture 2: its numbered badge at the top left and the tilted phone;
    // both arrows in their orange rings beside the back button.
    EXPECT_GT(countIn(help.get(), 20, 20, 60, 60, isWhitish), 300) << "the badge";
    EXPECT_GT(countIn(help.get(), 110, 120, 50, 45, isPhoneScreen), 1000) << "the phone";
    EXPECT_GT(countIn(help.get(), 92, 253, 50, 50, isOrange), 300) << "the previous arrow";
    EXPECT_GT(countIn(help.get(), 172, 253, 50, 50, isOrange), 300) << "the next arrow";
    EXPECT_LT(countIn(help.get(), 252, 253, 50, 50, isOrange), 20) << "nothing further right";

    // The credits' column left of the middle, in bright letters, moving up.
    for (vuz::video::IImage* page : {credits.get(), later.get()}) {
        EXPECT_GT(countIn(page, 100, 20, 240, 280, isWhitish), 1500) << "the text";
        EXPECT_LT(countIn(page, 400, 20, 70, 200, isWhitish), 200) << "nothing right of the column";
    }
    EXPECT_GT(differingPixelsIn(credits.get(), later.get(), 100, 20, 240, 220), 2000) << "scrolling";
}

// With saved progress the credits' first end gives their trophy: its page
// over the dimmed credits page, and the trophy kept in game.sav.
TEST(ScriptedRun, TheCreditsFirstEndWithProgressShowsTheTrophyPage)
{
    TempDir dir;
    stageGame(dir);
    shortenCredits(dir);
    dir.write("game.sav", progressFile(SavedProgress()));
    std::filesystem::remove(TempDir::outputDir() + "/info_trophy.png");
    const std::string script = quickTap(1500, INFO_BUTTON) + quickTap(2400, CREDITS_ROW)
                               + screenshot(15000, "info_trophy.png") + "at 15200 quit\n";
    dir.write("trophy.run", script);
    const GameRun run =
        runGame({"--state", "3", "--script", "trophy.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "SFX/OHYEAH1"), 1) << run.errors;

    // The achievements word after the file's first six bytes holds trophy 19.
    std::ifstream file(dir.path("game.sav"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(saved.size(), 10u);
    const std::uint32_t achievements = static_cast<unsigned char>(saved[6]) | static_cast<unsigned char>(saved[7]) << 8
                                       | static_cast<unsigned char>(saved[8]) << 16
                                       | static_cast<std::uint32_t>(static_cast<unsigned char>(saved[9])) << 24;
    EXPECT_EQ(achievements, 1u << 19);

    Picture trophy = load("info_trophy.png");
    ASSERT_NE(trophy, nullptr);
    // The header at the top, the trophy's name and text in the middle, and
    // the OK button with its label below; no credits text between them.
    EXPECT_GT(countIn(trophy.get(), 140, 18, 200, 30, isLit), 300) << "the header";
    EXPECT_GT(countIn(trophy.get(), 120, 140, 240, 25, isWhitish), 150) << "the trophy's name";
    EXPECT_GT(countIn(trophy.get(), 60, 185, 360, 35, isWhitish), 150) << "its text";
    EXPECT_GT(countIn(trophy.get(), 135, 268, 210, 32, isOkButtonBlue), 2000) << "the OK button";
    EXPECT_GT(countIn(trophy.get(), 190, 275, 100, 18, isLit), 150) << "its label";
    EXPECT_LT(countIn(trophy.get(), 100, 100, 50, 30, isWhitish), 20) << "no credits text";
}

} // namespace
