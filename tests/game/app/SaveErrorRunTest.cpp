// The real game when its saves cannot be written: the player made game.sav
// or option.sav read-only, and each save of it is refused (as on a full or
// read-only storage), named with why on standard error. Each failed save
// shows the notice; answered, it ends and the game plays on through its
// states, and the game ends with status 0.
// The notice's picture is left in the tests' output folder to be looked at.

#include "AppTestData.h"
#include "PictureChecks.h"
#include "ProgressFile.h"
#include "ScriptedRunSupport.h"

#include "common/text/LangMgr.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace save_error_run {

using namespace test;

// Points of the 480 x 320 screen: the main page's new game and settings rows
// (with saved progress), the difficulty page's second row, the settings
// page's sound row, and the pause page's main-menu row.
const char* const NEW_GAME_ROW = " 240 181\n";
const char* const SETTINGS_ROW = " 240 217\n";
const char* const NORMAL_ROW = " 240 147\n";
const char* const SOUND_ROW = " 240 150\n";
const char* const PAUSE_MAIN_MENU_ROW = " 240 183\n";
const char* const SCREEN_MIDDLE = " 240 160\n";
// A dialog box's two buttons, as on a question: the first (the notice's yes)
// and below it the second (the notice's no); and the advice's one button, OK.
const char* const FIRST_BUTTON = YES_BUTTON;
const char* const SECOND_BUTTON = " 230 235\n";
const char* const LONE_BUTTON = " 230 228\n";

// A touch answer comes 28 frames after the lift; the notice then waits for a
// press, which ends it. Taps a second apart leave room for both.
const int ANSWER_MS = 1000;

const char* const NOTICE_PICTURE = "save_error_notice.png";

// The button's dark blue ground beside its label.
bool isButtonBlue(PicturePixel p) { return p.b > p.r + 30 && p.b > p.g + 20 && p.r < 90; }

std::string shot(int at, const std::string& picture)
{
    return "at " + std::to_string(at) + " screenshot " + TempDir::outputDir() + "/" + picture + "\n";
}

// The options staged: full volumes, the language, the other values as a
// first run gives them.
std::string stagedOptions(int language) { return optionFile({1000, 1000, 0, static_cast<std::int16_t>(language), 500, 1, 1}); }

// The game's folder copied, with progress saved, and each named save file
// (the options in that language) made read-only.
std::string stageWithUnwritable(TempDir& dir, std::initializer_list<const char*> saveFiles,
                                int language = LangMgr::LANG_EN)
{
    stageGameWithTuning(dir, {});
    SavedProgress finishedFirst;
    finishedFirst.firstBestTime = 65000;
    const std::string progress = progressFile(finishedFirst);
    dir.write("game.sav", progress);
    for (const std::string saveFile : saveFiles) {
        if (saveFile == "option.sav")
            dir.write(saveFile, stagedOptions(language));
        std::filesystem::permissions(dir.path(saveFile), std::filesystem::perms::owner_read);
    }
    return progress;
}

// A new game over the progress: erasing it fails, and so does saving the
// difficulty, whose notice comes over the level's loading screen. Each is
// answered and pressed away, over rows that the press must not choose; then
// the level is paused and left for the main menu.
TEST(ScriptedRun, AProgressFileThatCannotBeWrittenIsNoticedAndTheGamePlaysOnToTheLevelAndBack)
{
    TempDir dir;
    const std::string progress = stageWithUnwritable(dir, {"game.sav"});
    std::filesystem::remove(TempDir::outputDir() + "/" + NOTICE_PICTURE);
    const int chooseNormal = 7000;
    const std::string script = quickTap(1600, NEW_GAME_ROW) + quickTap(2600, YES_BUTTON)
                               + quickTap(3600, FIRST_BUTTON) + quickTap(4600, LONE_BUTTON)
                               + quickTap(4600 + ANSWER_MS + 400, FIRST_BUTTON) + quickTap(chooseNormal, NORMAL_ROW)
                               + shot(8000, NOTICE_PICTURE) + quickTap(8100, SECOND_BUTTON)
                               + quickTap(8100 + ANSWER_MS + 400, SECOND_BUTTON) + quickTap(12500, SCREEN_MIDDLE)
                               + quickTap(13500, PAUSE_BUTTON) + quickTap(14300, PAUSE_MAIN_MENU_ROW)
                               + quickTap(15300, YES_BUTTON) + "at 17500 quit\n";
    dir.write("unsaved.run", script);
    const GameRun run =
        runGame({"--state", "3", "--script", "unsaved.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.signal, 0) << run.errors;
    ASSERT_EQ(run.status, 0) << run.errors;

    // The level from the difficulty tapped (not from a press that ended a
    // notice), paused, and left for the main menu.
    const std::vector<StateChange> changes = stateChangeTrace(run.errors);
    std::vector<int> states;
    for (const StateChange& change : changes)
        states.push_back(change.state);
    EXPECT_EQ(states, (std::vector<int>{STATE_LEVEL, STATE_PAUSE_MENU, STATE_LEVEL, STATE_MAIN_MENU})) << run.errors;
    ASSERT_FALSE(changes.empty());
    EXPECT_GT(static_cast<int>(changes.front().frame * FRAME_MS), chooseNormal);
    // Nothing was written: the progress file is the one staged.
    EXPECT_EQ(TempDir::contents(dir.path("game.sav")), progress);
    EXPECT_NE(run.errors.find("game: game.sav: read-only; not saved\n"), std::string::npos) << run.errors;

    // The notice over the loading screen: its message, and both buttons with
    // their pictures and their yellow labels.
    Picture notice = load(NOTICE_PICTURE);
    ASSERT_NE(notice, nullptr);
    EXPECT_GT(countIn(notice.get(), 20, 60, 440, 40, isBright), 600) << "the message";
    EXPECT_GT(countIn(notice.get(), 200, 160, 60, 20, isLabelYellow), 60) << "YES";
    EXPECT_GT(countIn(notice.get(), 200, 228, 60, 20, isLabelYellow), 60) << "NO";
    for (int top : {150, 215})
        EXPECT_GT(countIn(notice.get(), 170, top, 25, 30, isButtonBlue), 25 * 30 * 3 / 4) << "button at " << top;
}

// The sound page and the settings page each save the options when left; both
// saves fail, and each notice is answered and pressed away over the settings
// page's rows. The main page follows, and a new game starts the level.
TEST(ScriptedRun, AnOptionsFileThatCannotBeWrittenIsNoticedOncePerSaveAndTheGamePlaysOn)
{
    TempDir dir;
    const std::string progress = stageWithUnwritable(dir, {"option.sav"});
    const int chooseNormal = 14000;
    const std::string script = quickTap(1500, SETTINGS_ROW) + quickTap(2600, SOUND_ROW) + quickTap(3600, BACK_BUTTON)
                               + quickTap(4600, SECOND_BUTTON) + quickTap(4600 + ANSWER_MS + 400, SECOND_BUTTON)
                               + quickTap(7600, BACK_BUTTON) + quickTap(8600, SECOND_BUTTON)
                               + quickTap(8600 + ANSWER_MS + 400, SECOND_BUTTON) + quickTap(11000, NEW_GAME_ROW)
                               + quickTap(12000, YES_BUTTON) + quickTap(chooseNormal, NORMAL_ROW) + "at 16500 quit\n";
    dir.write("unsaved.run", script);
    const GameRun run =
        runGame({"--state", "3", "--script", "unsaved.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.signal, 0) << run.errors;
    ASSERT_EQ(run.status, 0) << run.errors;

    ASSERT_EQ(stateChanges(run.errors, STATE_LEVEL).size(), 1u) << run.errors;
    EXPECT_EQ(TempDir::contents(dir.path("option.sav")), stagedOptions(LangMgr::LANG_EN));
    EXPECT_NE(run.errors.find("game: option.sav: read-only; not saved\n"), std::string::npos) << run.errors;
    EXPECT_NE(TempDir::contents(dir.path("game.sav")), progress) << "the new game's progress, written";
}

// The notices' panel: its dark grey ground, lighter than the loading
// screen's black and greyer than the settings page's night sky.
bool isPanelGround(PicturePixel p)
{
    return std::min({p.r, p.g, p.b}) >= 14 && std::max({p.r, p.g, p.b}) <= 30;
}

// Both saves fail in German and in French. The settings' notice over the
// settings page and its advice, then the progress's notice over the first
// level's loading screen and its advice: each lies on a dark panel of its
// own, which hides what lies behind. Pictures:
// save_error_<notice|advice>_<settings|loading>_<de|fr>.png.
TEST(ScriptedRun, TheSaveNoticesAndTheirAdviceLieOnTheirOwnPanelsInGermanAndFrench)
{
    const struct
    {
        int language;
        const char* name;
    } languages[] = {{LangMgr::LANG_DE, "de"}, {LangMgr::LANG_FR, "fr"}};
    for (const auto& language : languages) {
        SCOPED_TRACE(language.name);
        TempDir dir;
        stageWithUnwritable(dir, {"game.sav", "option.sav"}, language.language);
        const std::string suffix = std::string("_") + language.name + ".png";
        const std::vector<std::string> pictures = {"save_error_notice_settings" + suffix,
                                                   "save_error_advice_settings" + suffix,
                                                   "save_error_notice_loading" + suffix,
                                                   "save_error_advice_loading" + suffix};
        for (const std::string& picture : pictures)
            std::filesystem::remove(TempDir::outputDir() + "/" + picture);
        // The settings left from their sound page: the notice, yes, and the
        // advice; its one button, OK, and a press. Back to the main page: that notice answered
        // no. A new game over the progress: that notice answered as in the
        // English run; the difficulty chosen: the notice over the loading
        // screen, yes, and the advice.
        // Each touch answer comes ANSWER_MS after its lift: the next step
        // waits a step's time.
        const int STEP = ANSWER_MS + 400;
        const std::string script =
            quickTap(1500, SETTINGS_ROW) + quickTap(2600, SOUND_ROW) + quickTap(3600, BACK_BUTTON)
            + shot(4400, pictures[0]) + quickTap(4600, FIRST_BUTTON) + shot(4600 + STEP, pictures[1])
            + quickTap(6200, LONE_BUTTON) + quickTap(6200 + STEP, SECOND_BUTTON) + quickTap(9000, BACK_BUTTON)
            + quickTap(10000, SECOND_BUTTON) + quickTap(10000 + STEP, SECOND_BUTTON) + quickTap(12600, NEW_GAME_ROW)
            + quickTap(13600, YES_BUTTON) + quickTap(13600 + STEP, FIRST_BUTTON)
            + quickTap(13600 + 2 * STEP, LONE_BUTTON) + quickTap(13600 + 3 * STEP, FIRST_BUTTON)
            + quickTap(18800, NORMAL_ROW) + shot(19800, pictures[2]) + quickTap(20000, FIRST_BUTTON)
            + shot(20000 + STEP, pictures[3]) + "at 21600 quit\n";
        dir.write("unsaved.run", script);
        const GameRun run =
            runGame({"--state", "3", "--script", "unsaved.run"}, dir.root(), "dummy", dir.path("game").c_str());
        ASSERT_EQ(run.signal, 0) << run.errors;
        ASSERT_EQ(run.status, 0) << run.errors;
        ASSERT_EQ(stateChanges(run.errors, STATE_LEVEL).size(), 1u) << "the level loads under the last notice\n"
                                                                    << run.errors.substr(0, 3000);

        for (const std::string& name : pictures) {
            SCOPED_TRACE(name);
            Picture picture = load(name.c_str());
            ASSERT_NE(picture, nullptr);
            EXPECT_GT(countIn(picture.get(), 20, 60, 440, 40, isBright), 600) << "the message";
            if (name.find("advice") != std::string::npos) {
                // Nothing to cancel: one button, OK, lower than a question's first.
                EXPECT_GT(countIn(picture.get(), 200, 218, 60, 20, isLabelYellow), 40) << "OK";
                EXPECT_EQ(countIn(picture.get(), 170, 150, 25, 50, isButtonBlue), 0) << "no button above it";
                EXPECT_EQ(countIn(picture.get(), 170, 250, 25, 20, isButtonBlue), 0) << "no button below it";
            } else {
                EXPECT_GT(countIn(picture.get(), 200, 160, 60, 20, isLabelYellow), 40) << "the first button's label";
            }
            // Between the words and the buttons the panel's ground, over
            // half the block where the notice lies.
            EXPECT_GT(countIn(picture.get(), 40, 40, 400, 230, isPanelGround), 400 * 230 / 2)
                << "the notice does not lie on its panel";
        }
    }
}

} // namespace save_error_run
