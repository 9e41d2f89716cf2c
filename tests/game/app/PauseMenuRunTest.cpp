// The real game paused from the on-screen pad in the first level: the pause
// menu over the dimmed level and the restart question, with pictures left in
// the tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace test;

// A point of the 480 x 320 screen: the middle of the pause page's restart row.
const char* const RESTART_ROW = " 240 117\n";
// The pause page's rows: the first one's top, and the step between rows.
const int FIRST_ROW_TOP = 80;
const int ROW_STEP = 33;
// Below the last row's button (down to y 208) and below the question's
// panel with its buttons (down to y 270).
const int BELOW_THE_ROWS = 275;

bool isBrightOverall(PicturePixel p)
{
    return p.r + p.g + p.b > 500;
}

// The tutorial tapped away, a picture of the level, the pause button tapped,
// the pause menu, its restart row tapped, the question, and yes.
std::string pauseScript()
{
    return std::string("at 0 pad\n"
                       "at 1300 down 0 240 160\n"
                       "at 1400 up 0 240 160\n"
                       "at 2450 screenshot pause_level.png\n"
                       "at 2500 down 0")
           + PAUSE_BUTTON + "at 2600 up 0" + PAUSE_BUTTON
           + "at 3300 screenshot pause_menu.png\n"
             "at 3400 down 0"
           + RESTART_ROW + "at 3500 up 0" + RESTART_ROW
           + "at 4500 screenshot pause_restart.png\n"
             "at 4600 down 0"
           + YES_BUTTON + "at 4700 up 0" + YES_BUTTON + "at 7000 quit\n";
}

TEST(ScriptedRun, ThePadsPauseButtonShowsThePauseMenuOverTheDimmedLevelAndRestartAsksFirst)
{
    const GameRun run = runLevelZeroTakingPictures("pause.run", pauseScript(),
                                                   {"pause_level.png", "pause_menu.png", "pause_restart.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(stateChanges(run.errors, STATE_PAUSE_MENU).size(), 1u) << run.errors;
    // The yes restarts the level: a new level state after the question.
    const std::vector<int> pauses = stateChanges(run.errors, STATE_PAUSE_MENU);
    const std::vector<int> levels = stateChanges(run.errors, STATE_LEVEL);
    ASSERT_EQ(levels.size(), 1u) << run.errors;
    ASSERT_FALSE(pauses.empty());
    EXPECT_GT(levels[0], pauses[0]);

    Picture level = load("pause_level.png");
    Picture menu = load("pause_menu.png");
    Picture question = load("pause_restart.png");
    ASSERT_NE(level, nullptr);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(question, nullptr);

    // Below the rows and the question, between the pad's controls, the level
    // shows at half its brightness, under the menu and under the question.
    const long before = brightnessIn(level.get(), 170, BELOW_THE_ROWS, 160, 40);
    ASSERT_GT(before, 0);
    for (vuz::video::IImage* dimmed : {menu.get(), question.get()}) {
        const long after = brightnessIn(dimmed, 170, BELOW_THE_ROWS, 160, 40);
        EXPECT_GT(after * 100, before * 40);
        EXPECT_LT(after * 100, before * 62);
    }
    // The title and the four rows in bright letters down the middle.
    EXPECT_GT(countIn(menu.get(), 160, 30, 160, 25, isBrightOverall), 50) << "title";
    for (int row = 0; row < 4; ++row)
        EXPECT_GT(countIn(menu.get(), 160, FIRST_ROW_TOP + row * ROW_STEP, 160, 20, isBrightOverall), 50) << "row " << row;

    // The question: its two buttons' yellow labels, yes above no.
    EXPECT_GT(countIn(question.get(), 200, 160, 60, 20, isLabelYellow), 20) << "YES";
    EXPECT_GT(countIn(question.get(), 200, 228, 60, 20, isLabelYellow), 20) << "NO";
}

} // namespace
