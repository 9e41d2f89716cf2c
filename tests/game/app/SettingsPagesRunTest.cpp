// The real game's settings: from the main menu the settings page with its
// banner switch, the sound page's two sliders, the controls page's scheme
// buttons and the language page's flags, the options saved as each page is
// left; and the settings page reached from the pause page over the dimmed
// level. Pictures are left in the tests' output folder to be looked at.

#include "PictureChecks.h"
#include "ProgressFile.h"
#include "ScriptedRunSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace test;

// Points of the 480 x 320 screen: the main page's settings row (with saved
// progress), the settings page's switch and its three rows, the music
// slider's knob at full volume, a scheme button, and in the pause menu the
// pause page's settings row.
const char* const MAIN_SETTINGS_ROW = " 240 217\n";
const char* const BANNER_SWITCH = " 300 75\n";
const char* const SOUND_ROW = " 240 150\n";
const char* const CONTROLS_ROW = " 240 207\n";
const char* const LANGUAGE_ROW = " 240 262\n";
const char* const FLOATING_SCHEME = " 350 240\n";
const char* const PAUSE_SETTINGS_ROW = " 240 156\n";
// The middle of the settings page's rows' labels.
const int SETTINGS_ROWS[] = {148, 207, 262};

bool isTitleCyan(PicturePixel p) { return p.r < 120 && p.g > 180 && p.b > 180; }
bool isStateYellow(PicturePixel p) { return p.r > 200 && p.g > 200 && p.b < 90; }
bool isBarGreen(PicturePixel p) { return p.g > 150 && p.r < 160 && p.b < 120; }
bool isRingGold(PicturePixel p) { return p.r > 200 && p.g > 150 && p.b < 90; }
bool isColourful(PicturePixel p) { return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 100; }
bool isFlagRed(PicturePixel p) { return p.r > 150 && p.g < 80 && p.b < 100; }
bool isFlagGreen(PicturePixel p) { return p.g > 120 && p.r < 100 && p.b < 100; }
// The pressed button's light blue ground.
bool isPressedBlue(PicturePixel p) { return p.b > 200 && p.g > 110 && p.r > 40 && p.r < 140; }

// The settings page's title, its banner row with the switch's state in
// yellow, and its three rows, in whichever menu.
void expectSettingsPage(vuz::video::IImage* page, int titleLeft, const char* name)
{
    SCOPED_TRACE(name);
    EXPECT_GT(countIn(page, titleLeft, 18, 100, 14, isTitleCyan), 60) << "the title";
    EXPECT_GT(countIn(page, 90, 73, 150, 18, isBright), 150) << "NOTIFICATIONS";
    EXPECT_GT(countIn(page, 280, 73, 60, 18, isStateYellow), 40) << "the switch's state";
    for (int row : SETTINGS_ROWS)
        EXPECT_GT(countIn(page, 180, row - 7, 120, 14, isBright), 80) << "row at " << row;
    EXPECT_LT(countIn(page, 180, 174, 120, 8, isBright), 5) << "between the rows";
}

std::string shot(int at, const std::string& picture)
{
    return "at " + std::to_string(at) + " screenshot " + TempDir::outputDir() + "/" + picture + "\n";
}

// The music slider's knob dragged from full volume 100 logic pixels left.
std::string dragMusic(int at)
{
    return "at " + std::to_string(at) + " down 0 439 126\n" + "at " + std::to_string(at + 100) + " move 0 389 126\n"
           + "at " + std::to_string(at + 200) + " move 0 339 126\n" + "at " + std::to_string(at + 300)
           + " up 0 339 126\n";
}

TEST(ScriptedRun, TheSettingsPagesSetTheOptionsAndSaveThemAsTheyAreLeft)
{
    test::TempDir dir;
    const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
    std::filesystem::copy(gameDir / "data", dir.path("data"), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(GAME_EXECUTABLE, dir.path("game"));
    SavedProgress finishedFirst;
    finishedFirst.firstBestTime = 65000;
    dir.write("game.sav", progressFile(finishedFirst));

    const char* const pictures[] = {"settings_page.png", "settings_sound.png", "settings_controls_fixed.png",
                                    "settings_controls.png", "settings_language.png"};
    for (const char* picture : pictures)
        std::filesystem::remove(TempDir::outputDir() + "/" + picture);
    const std::string script = quickTap(1500, MAIN_SETTINGS_ROW) + quickTap(2600, BANNER_SWITCH)
                               + shot(3200, "settings_page.png") + quickTap(3300, SOUND_ROW) + dragMusic(4300)
                               + shot(5300, "settings_sound.png") + quickTap(5400, BACK_BUTTON)
                               + quickTap(6000, CONTROLS_ROW) + shot(6800, "settings_controls_fixed.png") + quickTap(6900, FLOATING_SCHEME)
                               + shot(7400, "settings_controls.png") + quickTap(7500, BACK_BUTTON)
                               + quickTap(8100, LANGUAGE_ROW) + shot(9000, "settings_language.png")
                               + quickTap(9100, BACK_BUTTON) + "at 10000 quit\n";
    dir.write("settings.run", script);
    const GameRun run =
        runGame({"--state", "3", "--script", "settings.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors;
    for (const char* picture : pictures)
        ASSERT_TRUE(std::filesystem::exists(TempDir::outputDir() + "/" + picture)) << picture;

    // option.sav after the pages and the game's end: the effects untouched
    // at full volume, the music lowered, the floating stick, English, the
    // motion and reorientation as they were, banners off.
    std::ifstream file(dir.path("option.sav"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_EQ(saved.size(), 15u);
    std::vector<int> fields;
    for (int i = 0; i < 7; ++i)
        fields.push_back(static_cast<unsigned char>(saved[1 + 2 * i]) | static_cast<unsigned char>(saved[2 + 2 * i]) << 8);
    EXPECT_GT(fields[1], 550);
    EXPECT_LT(fields[1], 700);
    fields[1] = -1;
    EXPECT_EQ(fields, (std::vector<int>{1000, -1, 1, 0, 500, 1, 0}));

    Picture settings = load("settings_page.png");
    Picture sound = load("settings_sound.png");
    Picture fixedScheme = load("settings_controls_fixed.png");
    Picture controls = load("settings_controls.png");
    Picture language = load("settings_language.png");
    ASSERT_TRUE(settings && sound && fixedScheme && controls && language);

    // The title at the top left; OFF after the tap on the switch.
    expectSettingsPage(settings.get(), 0, "settings_page.png");

    // Both sliders: the music's filled up to its lowered knob, the
    // effects' the whole way; their labels above them.
    EXPECT_GT(countIn(sound.get(), 0, 30, 100, 16, isTitleCyan), 60) << "SOUND";
    EXPECT_GT(countIn(sound.get(), 205, 73, 80, 18, isBright), 60) << "MUSIC";
    EXPECT_GT(countIn(sound.get(), 190, 162, 100, 18, isBright), 60) << "EFFECTS";
    EXPECT_GT(countIn(sound.get(), 160, 122, 150, 8, isBarGreen), 150 * 8 * 2 / 3) << "music up to the knob";
    EXPECT_LT(countIn(sound.get(), 360, 122, 70, 8, isBarGreen), 20) << "music beyond the knob";
    EXPECT_GT(countIn(sound.get(), 160, 211, 260, 8, isBarGreen), 260 * 8 * 2 / 3) << "effects in full";

    // The tilt slider half way; both schemes' buttons, the floating one's
    // ringed in gold after the tap on it.
    EXPECT_GT(countIn(controls.get(), 0, 30, 110, 16, isTitleCyan), 60) << "CONTROLS";
    EXPECT_GT(countIn(controls.get(), 150, 73, 170, 18, isBright), 100) << "TILT SENSITIVITY";
    EXPECT_GT(countIn(controls.get(), 145, 197, 180, 18, isBright), 100) << "CONTROL SCHEME";
    EXPECT_GT(countIn(controls.get(), 160, 105, 120, 8, isBarGreen), 120 * 8 * 2 / 3) << "tilt up to the middle";
    EXPECT_LT(countIn(controls.get(), 330, 105, 100, 8, isBarGreen), 20) << "tilt beyond the middle";
    for (int left : {232, 321})
        EXPECT_GT(countIn(controls.get(), left + 8, 230, 44, 45, isColourful), 40) << "the pad in small at " << left;
    EXPECT_GT(countIn(controls.get(), 319, 211, 62, 74, isRingGold), 300) << "the floating stick's ring";
    EXPECT_LT(countIn(controls.get(), 229, 211, 62, 74, isRingGold), 10) << "no ring on the fixed stick";
    // Before the tap the fixed stick, a first run's scheme, had the ring.
    EXPECT_GT(countIn(fixedScheme.get(), 229, 211, 62, 74, isRingGold), 300) << "the fixed stick's ring";
    EXPECT_LT(countIn(fixedScheme.get(), 319, 211, 62, 74, isRingGold), 10) << "no ring on the floating stick";

    // The six flags, English pressed.
    EXPECT_GT(countIn(language.get(), 0, 30, 110, 16, isTitleCyan), 60) << "LANGUAGE";
    EXPECT_GT(countIn(language.get(), 256, 80, 104, 40, isFlagRed), 300) << "France";
    EXPECT_GT(countIn(language.get(), 156, 145, 108, 40, isFlagGreen), 300) << "Italy";
    EXPECT_GT(countIn(language.get(), 311, 215, 108, 40, isFlagRed), 50) << "Japan";
    EXPECT_GT(countIn(language.get(), 126, 76, 108, 48, isPressedBlue), 300) << "English pressed";
    EXPECT_LT(countIn(language.get(), 256, 76, 104, 48, isPressedBlue), 30) << "French not pressed";
}

TEST(ScriptedRun, TheSettingsPageOpensFromThePausePageOverTheDimmedLevel)
{
    const std::string script = std::string("at 0 pad\n") + quickTap(1300, " 240 160\n")
                               + "at 2450 screenshot settings_level.png\n" + quickTap(2500, PAUSE_BUTTON)
                               + quickTap(3300, PAUSE_SETTINGS_ROW) + "at 4300 screenshot settings_pause.png\n"
                               + "at 4500 quit\n";
    const GameRun run =
        runLevelZeroTakingPictures("settings_pause.run", script, {"settings_level.png", "settings_pause.png"});
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(stateChanges(run.errors, STATE_PAUSE_MENU).size(), 1u) << run.errors;

    Picture level = load("settings_level.png");
    Picture page = load("settings_pause.png");
    ASSERT_TRUE(level && page);
    // The title centred; banners on as a first run has them.
    expectSettingsPage(page.get(), 190, "settings_pause.png");
    // Right of the rows and above the pad's buttons the level shows at half
    // its brightness.
    const long before = brightnessIn(level.get(), 360, 110, 100, 60);
    ASSERT_GT(before, 0);
    const long after = brightnessIn(page.get(), 360, 110, 100, 60);
    EXPECT_GT(after * 100, before * 40);
    EXPECT_LT(after * 100, before * 62);
}

} // namespace
