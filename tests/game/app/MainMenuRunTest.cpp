// The real game from its main menu with the first level finished: the level
// cards, then a new game over the saved progress; and with every level open,
// the last card brought to the middle and started. Pictures are left in the
// tests' output folder to be looked at.

#include "ProgressFile.h"
#include "PictureChecks.h"
#include "ScriptedRunSupport.h"

#include "game/states/LevelTable.h"
#include "states/menu/MSLevelSelectMenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

using namespace test;

// A tap on a row's label chooses that row, not the one above.
const int NORMAL = 1;

// Points of the 480 x 320 screen: the main page's continue and new game
// rows, the slot right of the middle card and the difficulty page's second
// row.
const char* const CONTINUE_ROW = " 240 145\n";
const char* const NEW_GAME_ROW = " 240 181\n";
const char* const LOCKED_SLOT = " 420 130\n";
const char* const RIGHTMOST_SLOT = " 460 130\n";
const char* const MIDDLE_SLOT = " 240 130\n";
const char* const NORMAL_ROW = " 240 147\n";
const int DIFFICULTY_TAP_UP = 8400;

// The middle of each row's label: the main page's three, the difficulty
// page's four.
const int MAIN_ROWS[] = {145, 181, 217};
const int DIFFICULTY_ROWS[] = {113, 147, 180, 213};

bool isGold(PicturePixel p) { return p.r > 200 && p.g > 140 && p.b < 90; }
bool isWarm(PicturePixel p) { return p.r > p.b + 80; }
// The night sky is purple: more red than green, and more blue still.
bool isSky(PicturePixel p) { return p.r > p.g && p.b > p.r + 15 && p.r + p.g + p.b < 200; }
bool isNotSky(PicturePixel p) { return !isSky(p); }
// A card turned away is dark grey behind its mask.
bool isCardBack(PicturePixel p) { return p.g >= p.r && p.r + p.g + p.b < 120; }
// The thorn card's red moon.
bool isMoonRed(PicturePixel p) { return p.r > 190 && p.g < 90 && p.b < 90; }
bool isNotDark(PicturePixel p) { return p.r + p.g + p.b > 60; }

// The first row from `from` down where three pixels in a row pass the test:
// a star is smaller. -1 when there is none.
template <class Test> int topEdge(vuz::video::IImage* picture, int x, int from, Test test)
{
    for (int y = from; y + 2 < 320; ++y)
        if (test(at(picture, x, y)) && test(at(picture, x, y + 1)) && test(at(picture, x, y + 2)))
            return y;
    return -1;
}

// The middle card's top edge below the level's name, at its left, middle
// and right: level when the card faces the screen.
void expectMiddleCardUpright(vuz::video::IImage* picture, const char* name)
{
    const int top = topEdge(picture, 240, 80, isNotSky);
    EXPECT_GT(top, 80) << name;
    EXPECT_NEAR(topEdge(picture, 150, 80, isNotSky), top, 1) << name;
    EXPECT_NEAR(topEdge(picture, 330, 80, isNotSky), top, 1) << name;
}

// The game clock of the run's one change to the level state; 0 when none.
unsigned levelStateTime(const std::string& errors)
{
    const size_t line = errors.find("state: frame ");
    int frame = 0, state = -1;
    unsigned time = 0;
    if (line == std::string::npos
        || std::sscanf(errors.c_str() + line, "state: frame %d now %d time %u", &frame, &state, &time) != 3
        || state != STATE_LEVEL)
        return 0;
    return time;
}

// Continue shows the cards with the finished first level in the middle;
// a locked one brought there shows its padlock. Back on the main page a new
// game asks first, as progress would be lost; yes and a difficulty start the
// first level over fresh progress.
TEST(ScriptedRun, TheMainMenuShowsTheLevelCardsAndANewGameAsksBeforeErasingProgress)
{
    test::TempDir dir;
    const std::filesystem::path gameDir = std::filesystem::path(GAME_EXECUTABLE).parent_path();
    std::filesystem::copy(gameDir / "data", dir.path("data"), std::filesystem::copy_options::recursive);
    std::filesystem::copy_file(GAME_EXECUTABLE, dir.path("game"));
    SavedProgress finishedFirst;
    finishedFirst.firstBestTime = 65000;
    dir.write("game.sav", progressFile(finishedFirst));

    const std::string out = TempDir::outputDir();
    const char* const pictures[] = {"menu_main.png", "menu_cards.png", "menu_lock.png", "menu_question.png",
                                    "menu_difficulty.png"};
    for (const char* picture : pictures)
        std::filesystem::remove(out + "/" + picture);
    const std::string script = "at 1500 screenshot " + out + "/menu_main.png\n" + quickTap(1600, CONTINUE_ROW)
                               + "at 2700 screenshot " + out + "/menu_cards.png\n" + quickTap(2800, LOCKED_SLOT)
                               + "at 4200 screenshot " + out + "/menu_lock.png\n" + quickTap(4300, BACK_BUTTON)
                               + quickTap(5300, NEW_GAME_ROW) + "at 6300 screenshot " + out + "/menu_question.png\n"
                               + quickTap(6400, YES_BUTTON) + "at 8200 screenshot " + out + "/menu_difficulty.png\n"
                               + quickTap(DIFFICULTY_TAP_UP - 100, NORMAL_ROW) + "at 10000 quit\n";
    dir.write("menu.run", script);
    const GameRun run =
        runGame({"--state", "3", "--script", "menu.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors;

    // The level starts once, from the difficulty page.
    ASSERT_EQ(stateChanges(run.errors, STATE_LEVEL).size(), 1u) << run.errors;
    EXPECT_EQ(run.errors.find("state: frame "), run.errors.rfind("state: frame ")) << "no other state";
    EXPECT_GT(levelStateTime(run.errors), static_cast<unsigned>(DIFFICULTY_TAP_UP));

    // game.sav: a new game's, easy, with nothing of the finished level left.
    std::ifstream file(dir.path("game.sav"), std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(saved.size(), 15u);
    SavedProgress fresh;
    fresh.difficulty = NORMAL;
    fresh.mainLevels = static_cast<unsigned char>(saved[14]);
    const size_t levelCountAt = 15 + 4 * static_cast<size_t>(fresh.mainLevels) + 4;
    ASSERT_GT(saved.size(), levelCountAt);
    fresh.levels = static_cast<unsigned char>(saved[levelCountAt]);
    EXPECT_GT(fresh.mainLevels, 1) << "made for the whole level table";
    EXPECT_GE(fresh.levels, fresh.mainLevels);
    EXPECT_EQ(saved, progressFile(fresh));

    Picture mainPage = load("menu_main.png");
    Picture cards = load("menu_cards.png");
    Picture lock = load("menu_lock.png");
    Picture question = load("menu_question.png");
    Picture difficulty = load("menu_difficulty.png");
    ASSERT_TRUE(mainPage && cards && lock && question && difficulty);

    // Bright labels on each row, and none below the last.
    for (int row : MAIN_ROWS)
        EXPECT_GT(countIn(mainPage.get(), 180, row - 4, 120, 9, isBright), 120) << "main row at " << row;
    EXPECT_LT(countIn(mainPage.get(), 180, 240, 120, 9, isBright), 10);
    for (int row : DIFFICULTY_ROWS)
        EXPECT_GT(countIn(difficulty.get(), 180, row - 4, 120, 9, isBright), 80) << "difficulty row at " << row;
    EXPECT_LT(countIn(difficulty.get(), 180, 236, 120, 9, isBright), 10);

    // The first level's picture faces the screen between its name and its
    // best time; the locked card right of it turns away, its far edge the
    // taller.
    expectMiddleCardUpright(cards.get(), "menu_cards.png");
    EXPECT_GT(countIn(cards.get(), 140, 95, 200, 130, isWarm), 200 * 130 / 3) << "the junkyard's orange";
    EXPECT_GT(countIn(cards.get(), 150, 58, 180, 18, isBright), 100) << "the level's name";
    EXPECT_GT(countIn(cards.get(), 120, 242, 240, 18, isBright), 150) << "the best time";
    const int nearEdge = topEdge(cards.get(), 355, 40, isCardBack);
    const int farEdge = topEdge(cards.get(), 395, 40, isCardBack);
    ASSERT_GT(farEdge, 0);
    EXPECT_GT(nearEdge, farEdge + 5);

    // Brought to the middle, a locked card faces the screen with its padlock
    // upright in the middle; the one left of it turns the other way.
    expectMiddleCardUpright(lock.get(), "menu_lock.png");
    EXPECT_LT(countIn(lock.get(), 140, 95, 200, 130, isWarm), 200 * 130 / 6) << "no level's picture";
    const int goldLeft = countIn(lock.get(), 190, 120, 50, 80, isGold);
    const int goldRight = countIn(lock.get(), 240, 120, 50, 80, isGold);
    EXPECT_GT(goldLeft + goldRight, 1200);
    EXPECT_NEAR(goldLeft, goldRight, (goldLeft + goldRight) / 10);
    const int leftFar = topEdge(lock.get(), 80, 40, isCardBack);
    const int leftNear = topEdge(lock.get(), 120, 40, isCardBack);
    ASSERT_GT(leftFar, 0);
    EXPECT_GT(leftNear, leftFar + 5);

    // The question's text, and its two buttons' yellow labels, yes above no.
    EXPECT_GT(countIn(question.get(), 20, 70, 440, 40, isBright), 1000) << "the question";
    EXPECT_GT(countIn(question.get(), 200, 160, 60, 20, isLabelYellow), 60) << "YES";
    EXPECT_GT(countIn(question.get(), 200, 228, 60, 20, isLabelYellow), 60) << "NO";
}

// With every level open, continue shows the cards; taps on the rightmost
// slot bring the last card to the middle, under its level's name, and a tap
// on it starts the level the table starts that card's main level at.
TEST(ScriptedRun, ContinueAndATapOnTheLastCardStartTheLevelTheTableGivesIt)
{
    const int lastCard = MSLevelSelectMenu::CARD_COUNT - 1;
    int expected = -1;
    {
        const test::GeneratedLevelTable table;
        expected = Game::GetMainLevelStartIndex(lastCard);
    }
    ASSERT_GE(expected, 0) << "no main level for the last card";
    test::TempDir dir;
    stageGameWithTuning(dir, {});
    SavedProgress allOpen;
    allOpen.unlockedMainLevel = lastCard;
    dir.write("game.sav", progressFile(allOpen));

    const std::string out = TempDir::outputDir();
    for (const char* picture : {"menu_last_card.png", "menu_last_card_level.png"})
        std::filesystem::remove(out + "/" + picture);
    // Each tap on the rightmost slot moves the row three cards.
    std::string script = quickTap(1600, CONTINUE_ROW);
    int at = 2800;
    for (int middle = 0; middle < lastCard; middle += 3, at += 400)
        script += quickTap(at, RIGHTMOST_SLOT);
    script += "at " + std::to_string(at) + " screenshot " + out + "/menu_last_card.png\n"
              + quickTap(at + 100, MIDDLE_SLOT) + "at " + std::to_string(at + 4000) + " screenshot " + out
              + "/menu_last_card_level.png\nat " + std::to_string(at + 4100) + " quit\n";
    dir.write("cards.run", script);
    const GameRun run =
        runGame({"--state", "3", "--script", "cards.run"}, dir.root(), "dummy", dir.path("game").c_str());
    ASSERT_EQ(run.status, 0) << run.errors;

    const std::vector<StateChange> changes = stateChangeTrace(run.errors);
    const auto level = std::find_if(changes.begin(), changes.end(),
                                    [](const StateChange& c) { return c.state == STATE_LEVEL; });
    ASSERT_NE(level, changes.end()) << run.errors;
    EXPECT_EQ(level->level, expected) << "the card's own main level";
    EXPECT_EQ(levelsPlayed(run.errors), std::vector<int>{expected}) << "played";

    Picture cards = load("menu_last_card.png");
    Picture played = load("menu_last_card_level.png");
    ASSERT_TRUE(cards && played);
    expectMiddleCardUpright(cards.get(), "menu_last_card.png");
    EXPECT_GT(countIn(cards.get(), 150, 58, 180, 18, isBright), 100) << "the level's name";
    EXPECT_GT(countIn(cards.get(), 140, 95, 200, 130, isMoonRed), 300) << "the thorn forest's red moon";
    EXPECT_GT(countIn(played.get(), 0, 0, 480, 320, isNotDark), 480 * 320 / 2) << "the level drawn";
}

} // namespace
