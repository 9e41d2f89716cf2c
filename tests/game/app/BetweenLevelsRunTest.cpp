// The real game started in the screens between levels for review: the
// summary's groovy picture and the continue screen, with pictures left in
// the tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace test;

// Runs the game headless in the tests' output folder, started in that state
// with that next level, playing the script; each picture named must be
// written anew.
GameRun runStateTakingPictures(int state, const char* level, const std::string& scriptName,
                               const std::string& script, const std::vector<std::string>& pictures)
{
    const std::string folder = TempDir::outputDir();
    std::filesystem::create_directories(folder);
    for (const std::string& picture : pictures)
        std::filesystem::remove(folder + "/" + picture);
    writeFile(folder + "/" + scriptName, script);
    const GameRun run =
        runGame({"--state", std::to_string(state), "--level", level, "--script", scriptName}, folder, "dummy");
    if (run.status == 0) {
        for (const std::string& picture : pictures)
            EXPECT_TRUE(std::filesystem::exists(folder + "/" + picture)) << picture;
    }
    return run;
}

bool isSummaryGrey(PicturePixel p) { return p.r == 0xE0 && p.g == 0xE0 && p.b == 0xE0; }

// The burst behind the word: orange to pale yellow.
bool isBurst(PicturePixel p) { return p.r > 220 && p.g > 120 && p.b < 200 && p.r - p.b > 60; }

TEST(ScriptedRun, TheSummaryShowsTheGroovyPictureOnGreyAndATapReplaysIt)
{
    const GameRun run = runStateTakingPictures(8, "lab_01", "summary.run",
                                               "at 700 screenshot summary_groovy.png\n"
                                               "at 900 down 0 240 160\n"
                                               "at 1000 up 0 240 160\n"
                                               "at 1200 quit\n",
                                               {"summary_groovy.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX/GROOVY1"), sounds.end()) << "the tap's replay";
    EXPECT_TRUE(stateChanges(run.errors, STATE_LEVEL).empty()) << "five seconds are not over";

    std::unique_ptr<vuz::video::IImage, void (*)(vuz::video::IImage*)> picture(
        loadOutputPicture("summary_groovy.png"), [](vuz::video::IImage* p) {
            if (p)
                p->drop();
        });
    ASSERT_NE(picture, nullptr);
    for (const auto& corner : {std::pair<int, int>{2, 2}, {477, 2}, {2, 317}, {477, 317}})
        EXPECT_TRUE(isSummaryGrey(at(picture.get(), corner.first, corner.second)))
            << corner.first << " " << corner.second;
    // The burst fills much of the middle, around the word.
    EXPECT_GT(countIn(picture.get(), 140, 110, 200, 100, isBurst), 2000);
    EXPECT_EQ(countIn(picture.get(), 0, 0, 15, 320, isBurst), 0) << "nothing at the left edge";
}

// A yes button's point of the 480 x 320 screen.
const int YES_X = 335;
const int YES_Y = 145;

bool isDark(PicturePixel p) { return p.r < 16 && p.g < 16 && p.b < 16; }
bool isButtonBlue(PicturePixel p) { return p.b > p.r + 30 && p.b > 40; }
bool isWhite(PicturePixel p) { return p.r > 220 && p.g > 220 && p.b > 220; }

TEST(ScriptedRun, TheContinueScreenShowsItsQuestionButtonsAndHeroAndYesReplaysTheLevel)
{
    const GameRun run = runStateTakingPictures(7, "lab_01", "continue.run",
                                               "at 600 screenshot continue.png\n"
                                               "at 700 down 0 " + std::to_string(YES_X) + " " +
                                                   std::to_string(YES_Y) + "\n"
                                               "at 800 up 0 " + std::to_string(YES_X) + " " +
                                                   std::to_string(YES_Y) + "\n"
                                               "at 1300 screenshot continue_running.png\n"
                                               "at 3500 quit\n",
                                               {"continue.png", "continue_running.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    const std::vector<std::string> sounds = soundTrace(run.errors);
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "SFX/DEVILPOP"), sounds.end());
    EXPECT_EQ(stateChanges(run.errors, STATE_LEVEL).size(), 1u) << "the level again once he is gone";
    EXPECT_TRUE(stateChanges(run.errors, STATE_MAIN_MENU).empty());

    auto drop = [](vuz::video::IImage* p) {
        if (p)
            p->drop();
    };
    std::unique_ptr<vuz::video::IImage, decltype(drop)> still(loadOutputPicture("continue.png"), drop);
    std::unique_ptr<vuz::video::IImage, decltype(drop)> running(loadOutputPicture("continue_running.png"), drop);
    ASSERT_NE(still, nullptr);
    ASSERT_NE(running, nullptr);
    // The two buttons: their pictures between design y 280 and 380, the
    // yellow labels on them.
    EXPECT_GT(countIn(still.get(), 75, 128, 100, 35, isButtonBlue), 1000) << "no";
    EXPECT_GT(countIn(still.get(), 265, 128, 100, 35, isButtonBlue), 1000) << "yes";
    EXPECT_GT(countIn(still.get(), 120, 140, 60, 25, isLabelYellow), 10) << "NO";
    EXPECT_GT(countIn(still.get(), 310, 140, 60, 25, isLabelYellow), 10) << "YES";
    // The question in white at the top, centred.
    EXPECT_GT(countIn(still.get(), 190, 60, 100, 30, isWhite), 30) << "CONTINUE?";
    EXPECT_EQ(countIn(still.get(), 0, 60, 150, 30, isWhite), 0);
    // The hero stands in the middle below the buttons, then runs right.
    const int heroStill = countIn(still.get(), 210, 220, 60, 80, [](PicturePixel p) { return !isDark(p); });
    EXPECT_GT(heroStill, 300);
    EXPECT_LT(countIn(running.get(), 210, 220, 60, 80, [](PicturePixel p) { return !isDark(p); }), heroStill / 4)
        << "gone from the middle";
    EXPECT_GT(countIn(running.get(), 290, 220, 90, 80, [](PicturePixel p) { return !isDark(p); }), 300)
        << "further right";
}

} // namespace
