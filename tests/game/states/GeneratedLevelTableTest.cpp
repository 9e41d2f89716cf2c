// The level table the game ships: every level the level menu's cards start
// is a main level whose files were generated and which loads and plays; a
// world's later parts are sub-levels the menu does not list, the thorn
// forest's falling shaft among them; the game ends after "thorn_02" with the
// ending "end"; the bungee rounds follow each other.

#include "game/states/GeneratedLevelsFixture.h"

#include "ai/framework/triggers/CTrigger.h"
#include "ai/framework/triggers/CTriggerFile.h"
#include "common/input/Mouse.h"
#include "io/IFileSystem.h"
#include "states/BonusFile.h"
#include "states/BonusManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The level each of the level menu's sixteen cards starts.
const int CARD_LEVELS[] = {1, 2, 3, 6, 7, 8, 9, 10, 13, 14, 19, 20, 21, 22, 23, 24};

// The levels a won level can lead to without a card of their own.
const int OTHER_LEVELS[] = {0, 4, 5, 11, 12, 15, 16, 17, 18, 25, 26, 27};

// The first 28 entries, by name as GetLevelName gives it and whether the
// level menu lists the level.
const struct
{
    int index;
    const wchar_t* name;
    bool selectable;
} TABLE[] = {
    {0, L"mindrook", false},     {1, L"newScrapvale", true}, {2, L"space_1", true},     {3, L"fyrn_1", true},
    {4, L"fyrn_2", false},       {5, L"skarnixBoss", false}, {6, L"space_2", true},     {7, L"underWater_1", true},
    {8, L"underWater_2", true},  {9, L"space_3", true},      {10, L"bungee_01", true},  {11, L"bungee_02", false},
    {12, L"bungee_03", false},   {13, L"space_4", true},     {14, L"lab_01", true},     {15, L"lab_02", false},
    {16, L"lab_03", false},      {17, L"elect_01", false},   {18, L"elect_02", false},  {19, L"space_5", true},
    {20, L"tibbet", true},       {21, L"space_6", true},     {22, L"organ", true},      {23, L"space_7", true},
    {24, L"thorn_01", true},     {25, L"thorn_shaft", false}, {26, L"thorn_02", true},   {27, L"end", true},
};

bool fileExists(const vuz::core::stringc& path)
{
    return std::ifstream(path.c_str(), std::ios::binary).good();
}

using GeneratedLevelTable = test::GeneratedLevels;

TEST_F(GeneratedLevelTable, NamesEveryLevelInPlayOrderWithTheWorldsLaterPartsAsSubLevels)
{
    ASSERT_GE(Game::m_totalLevelNumber, 28);
    for (const auto& level : TABLE) {
        SCOPED_TRACE(level.index);
        EXPECT_STREQ(Game::GetLevelName(level.index), level.name);
        EXPECT_EQ(Game::IsLevelSelectable(level.index) != 0, level.selectable);
        EXPECT_EQ(Game::GetLevelIdxByName(level.name), level.index) << "found by name";
    }
}

TEST_F(GeneratedLevelTable, EveryCardStartsAMainLevelOfItsOwn)
{
    int previousMain = -1;
    for (int level : CARD_LEVELS) {
        SCOPED_TRACE(level);
        ASSERT_LT(level, Game::m_totalLevelNumber);
        EXPECT_TRUE(Game::IsLevelSelectable(level));
        const int main = Game::GetMainLevelIdByLevel(level);
        EXPECT_EQ(Game::GetMainLevelStartIndex(main), level) << "its best time is kept under its own id";
        EXPECT_GT(main, previousMain);
        previousMain = main;
    }
}

TEST_F(GeneratedLevelTable, ASubLevelCountsAsPartOfTheMainLevelBeforeIt)
{
    const struct
    {
        int subLevel;
        int mainLevel;
        int nextMainLevel;
    } cases[] = {{4, 3, 6},    {5, 3, 6},    {11, 10, 13}, {12, 10, 13},
                 {15, 14, 19}, {16, 14, 19}, {17, 14, 19}, {18, 14, 19}, {25, 24, 26}};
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
    EXPECT_EQ(last, 26);
    EXPECT_EQ(ending, 27);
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

TEST_F(GeneratedLevelTable, TheJunkyardHoldsItsBossesAndLeadsToTheFirstRace)
{
    // The bosses' level and the junkyard's demo levels are folded into the
    // first level: none is in the table any more, and the junk pile's flight
    // ends the junkyard towards the next index, the first race.
    for (const wchar_t* gone : {L"newScrapvale2", L"demo_junkyard", L"demo_junkyard_objects"})
        EXPECT_LT(Game::GetLevelIdxByName(gone), 0) << testing::PrintToString(gone);
    const int junkyard = Game::GetLevelIdxByName(L"newScrapvale");
    ASSERT_EQ(junkyard, 1);
    EXPECT_STREQ(Game::GetLevelName(junkyard + 1), L"space_1");
    EXPECT_STREQ(Game::GetLevelMenuTitle(junkyard), L"The Junkyard");
    Game::m_nextLevelId = junkyard;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/scrapvale/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_junkyard");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    EXPECT_EQ(Game::m_curLevelRightFringe, 18500) << "room for the pile's arena";
    EXPECT_EQ(Game::m_curLevelBottomFringe, 1900) << "below the bosses' floor";
    Game::ExitCurLevel();
}

TEST_F(GeneratedLevelTable, TheMenuTitlesOfTheLanguageTableMatchTheLevels)
{
    // Levels up to 27 take their titles from the language table, the rest
    // from the level table: the two must tell the same level.
    const int titled = std::min(Game::m_totalLevelNumber, 28);
    ASSERT_GE(titled, 28);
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
        // Whole, and nothing in them out of range.
        vuz::io::IFileSystem* files = Root::GetSingleton()->m_device->getFileSystem();
        vuz::io::IXMLReader* reader = files->createXMLReader(Game::m_curLevelTriggersFile.c_str());
        vuz::core::array<CTrigger*> triggers;
        CTriggerFile::Faults triggerFaults;
        EXPECT_TRUE(CTriggerFile::Read(reader, triggers, nullptr, &triggerFaults)) << triggerFaults.document;
        EXPECT_EQ(triggerFaults.unknownTypes, 0);
        for (unsigned i = 0; i < triggers.size(); ++i)
            delete triggers[i];
        if (reader)
            reader->drop();
        if (!Game::m_curLevelBonusFile.empty()) {
            reader = files->createXMLReader(Game::m_curLevelBonusFile.c_str());
            BonusManager pickups;
            BonusFile::Faults pickupFaults;
            EXPECT_TRUE(BonusFile::Read(reader, pickups, &pickupFaults)) << pickupFaults.document;
            EXPECT_EQ(pickupFaults.refused, 0);
            if (reader)
                reader->drop();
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
