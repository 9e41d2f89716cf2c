// The level table the game ships: every level the level menu's cards start
// is a main level whose files were generated and which loads and plays; a
// world's later parts are sub-levels the menu does not list; the game ends
// after "thorn_02" with the ending "end"; the bungee rounds follow each other;
// the junkyard's boss level follows the first level and leads to the first
// space race.

#include "game/states/GeneratedLevelsFixture.h"

#include "common/input/Mouse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The level each of the level menu's sixteen cards starts: the first sixteen
// main levels.
const int CARD_LEVELS[] = {1, 2, 3, 4, 7, 8, 9, 10, 11, 14, 15, 18, 19, 20, 21, 22};

// The levels a won level can lead to without a card of their own.
const int OTHER_LEVELS[] = {0, 5, 6, 12, 13, 16, 17, 23, 24, 25};

// The first 26 entries, by name as GetLevelName gives it and whether the
// level menu lists the level.
const struct
{
    int index;
    const wchar_t* name;
    bool selectable;
} TABLE[] = {
    {0, L"mindrook", false},     {1, L"newScrapvale", true}, {2, L"newScrapvale2", true}, {3, L"space_1", true},
    {4, L"fyrn_1", true},        {5, L"fyrn_2", false},      {6, L"skarnixBoss", false},  {7, L"space_2", true},
    {8, L"underWater_1", true},  {9, L"underWater_2", true}, {10, L"space_3", true},      {11, L"bungee_01", true},
    {12, L"bungee_02", false},   {13, L"bungee_03", false},  {14, L"space_4", true},      {15, L"lab_01", true},
    {16, L"lab_02", false},      {17, L"lab_03", false},     {18, L"space_5", true},      {19, L"tibbet", true},
    {20, L"space_6", true},      {21, L"organ", true},       {22, L"space_7", true},      {23, L"thorn_01", true},
    {24, L"thorn_02", true},     {25, L"end", true},
};

bool fileExists(const vuz::core::stringc& path)
{
    return std::ifstream(path.c_str(), std::ios::binary).good();
}

using GeneratedLevelTable = test::GeneratedLevels;

TEST_F(GeneratedLevelTable, NamesEveryLevelInPlayOrderWithTheWorldsLaterPartsAsSubLevels)
{
    ASSERT_GE(Game::m_totalLevelNumber, 26);
    for (const auto& level : TABLE) {
        SCOPED_TRACE(level.index);
        EXPECT_STREQ(Game::GetLevelName(level.index), level.name);
        EXPECT_EQ(Game::IsLevelSelectable(level.index) != 0, level.selectable);
        EXPECT_EQ(Game::GetLevelIdxByName(level.name), level.index) << "found by name";
    }
}

TEST_F(GeneratedLevelTable, EveryCardStartsAMainLevelOfItsOwn)
{
    // Card i is unlocked with main level i.
    for (int card = 0; card < static_cast<int>(std::size(CARD_LEVELS)); ++card) {
        const int level = CARD_LEVELS[card];
        SCOPED_TRACE(level);
        ASSERT_LT(level, Game::m_totalLevelNumber);
        EXPECT_TRUE(Game::IsLevelSelectable(level));
        const int main = Game::GetMainLevelIdByLevel(level);
        EXPECT_EQ(Game::GetMainLevelStartIndex(main), level) << "its best time is kept under its own id";
        EXPECT_EQ(main, card);
    }
}

TEST_F(GeneratedLevelTable, TheJunkyardsBossLevelFollowsTheFirstLevelAndLeadsToTheFirstRace)
{
    // Both the first level's end and the junk pile's flight end a level
    // towards the next index.
    const int first = Game::GetLevelIdxByName(L"newScrapvale");
    const int boss = Game::GetLevelIdxByName(L"newScrapvale2");
    EXPECT_EQ(boss, first + 1);
    EXPECT_STREQ(Game::GetLevelName(boss + 1), L"space_1");
    EXPECT_STREQ(Game::GetLevelMenuTitle(boss), L"Junkyard Showdown");
    Game::m_nextLevelId = boss;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/scrapvale2/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_boss");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(GeneratedLevelTable, ASubLevelCountsAsPartOfTheMainLevelBeforeIt)
{
    const struct
    {
        int subLevel;
        int mainLevel;
        int nextMainLevel;
    } cases[] = {{5, 4, 7}, {6, 4, 7}, {12, 11, 14}, {13, 11, 14}, {16, 15, 18}, {17, 15, 18}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.subLevel);
        EXPECT_FALSE(Game::IsLevelSelectable(c.subLevel));
        EXPECT_EQ(Game::GetMainLevelIdByLevel(c.subLevel), Game::GetMainLevelIdByLevel(c.mainLevel));
        EXPECT_EQ(Game::GetNextSelectableLevelId(c.subLevel), c.nextMainLevel);
    }
}

TEST_F(GeneratedLevelTable, TheGameEndsAfterThorn02WithTheEndingLevel)
{
    const int last = Game::GetLevelIdxByName(L"thorn_02");
    const int ending = Game::GetLevelIdxByName(L"end");
    EXPECT_EQ(last, 24);
    EXPECT_EQ(ending, 25);
    EXPECT_EQ(ending, last + 1) << "the summary's finishing rule leads from thorn_02 to the ending";
    Game::m_nextLevelId = ending;
    Game::EnterNextLevel();
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_ENDING);
    Game::ExitCurLevel();
}

TEST_F(GeneratedLevelTable, TheBungeeRoundsFollowTheFirstByName)
{
    // The level restarts round r at "bungee_01" + r.
    const int first = Game::GetLevelIdxByName(L"bungee_01");
    ASSERT_GE(first, 0);
    EXPECT_EQ(Game::GetLevelIdxByName(L"bungee_02"), first + 1);
    EXPECT_EQ(Game::GetLevelIdxByName(L"bungee_03"), first + 2);
}

TEST_F(GeneratedLevelTable, TheMenuTitlesOfTheLanguageTableMatchTheLevels)
{
    // Levels up to 28 take their titles from the language table, the rest
    // from the level table: the two must tell the same level.
    const int titled = std::min(Game::m_totalLevelNumber, 29);
    ASSERT_GE(titled, 26);
    for (int level = 0; level < titled; ++level) {
        SCOPED_TRACE(level);
        const vuz::core::stringw& own = Game::m_pAllLevelMenuTitles[level];
        EXPECT_STREQ(Game::GetLevelMenuTitle(level), own.c_str());
    }
}

TEST_F(GeneratedLevelTable, EveryLevelsFilesWereGenerated)
{
    for (int level = 0; level < Game::m_totalLevelNumber; ++level) {
        SCOPED_TRACE(level);
        Game::m_nextLevelId = level;
        Game::EnterNextLevel();
        for (const vuz::core::stringc* file :
             {&Game::m_curLevelPhyFile, &Game::m_curLevelTriggersFile, &Game::m_curLevelLayerFile,
              &Game::m_curLevelSceneNodeFile, &Game::m_curLevelBackGroundFile})
            EXPECT_TRUE(fileExists(*file)) << file->c_str();
        if (!Game::m_curLevelBonusFile.empty()) {
            EXPECT_TRUE(fileExists(Game::m_curLevelBonusFile)) << Game::m_curLevelBonusFile.c_str();
        }
        EXPECT_GT(Game::m_curLevelRightFringe, 0);
        EXPECT_GT(Game::m_curLevelBottomFringe, 0);
        EXPECT_NE(Game::m_curLevelType, LEVEL_TYPE_NONE);
        Game::ExitCurLevel();
    }
}

// Each level a card or a won level leads to, loaded from the table, its
// tutorial picture tapped away, and played for a second.
class LoadableLevel : public test::GeneratedLevels, public testing::WithParamInterface<int>
{
protected:
    // Taps the tutorial picture away when the level shows one; true once
    // the level plays.
    bool tapAwayTheTutorial(Mouse* mouse)
    {
        if (!Level->m_bTutorialShowing)
            return Level->m_loadingStep == -1;
        mouse->PressButton(0);
        mouse->Update();
        mouse->ReleaseButton(0);
        mouse->Update();
        frame();
        mouse->Update();
        frame();
        return !Level->m_bTutorialShowing && Level->m_loadingStep == -1;
    }
};

TEST_P(LoadableLevel, LoadsAndPlays)
{
    Mouse* mouse =
        static_cast<Mouse*>(InputManager::GetSingleton()->CreateInputDevice(INPUT_DEVICE_MOUSE, "MOUSE_0"));
    ASSERT_NE(mouse, nullptr);
    play(GetParam());
    ASSERT_FALSE(IsResourceError());
    ASSERT_TRUE(tapAwayTheTutorial(mouse)) << "loading step " << Level->m_loadingStep;
    EXPECT_EQ(Game::GetCurLevelId(), GetParam());
    EXPECT_EQ(Level->m_mainPlayers.size(), 1u) << "the hero";
    for (int frame = 0; frame < 50; ++frame)
        this->frame();
    EXPECT_FALSE(IsResourceError());
    EXPECT_EQ(Game::GetCurLevelId(), GetParam());
}

std::vector<int> levelsToLoad()
{
    std::vector<int> levels(std::begin(CARD_LEVELS), std::end(CARD_LEVELS));
    levels.insert(levels.end(), std::begin(OTHER_LEVELS), std::end(OTHER_LEVELS));
    return levels;
}

INSTANTIATE_TEST_SUITE_P(GeneratedLevelTable, LoadableLevel, testing::ValuesIn(levelsToLoad()));

} // namespace
