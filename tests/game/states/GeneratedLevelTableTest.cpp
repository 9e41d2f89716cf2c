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
#include "states/menu/Card.h"
#include "states/menu/MSHelpMenu.h"
#include "states/menu/MSLevelSelectMenu.h"

#include "GeneratedFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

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

// What each card picture shows: the races, or the world whose files lie in
// that folder of data/level.
const struct
{
    const char* picture;
    const char* world;
} CARD_PICTURE_WORLDS[] = {
    {"data/2d/level_fly.tga", "race"},          {"data/2d/level_junk.tga", "scrapvale"},
    {"data/2d/level_lava.tga", "fyrn1"},        {"data/2d/level_underwater.tga", "underwater1"},
    {"data/2d/level_underwater2.tga", "underwater2"}, {"data/2d/level_bungee.tga", "bungee"},
    {"data/2d/level_lab.tga", "lab_01"},        {"data/2d/level_tibbet.tga", "tibbet"},
    {"data/2d/level_intestine.tga", "organ"},   {"data/2d/level_thorn.tga", "thorn_01"},
};

std::string pictureWorld(const char* picture)
{
    for (const auto& p : CARD_PICTURE_WORLDS)
        if (picture && std::string(picture) == p.picture)
            return p.world;
    return std::string("no world for ") + (picture ? picture : "(none)");
}

// A race, or the folder of the level's actor file, as the table gives it.
std::string levelWorld(int level)
{
    Game::m_nextLevelId = level;
    Game::EnterNextLevel();
    const std::string actors = Game::m_curLevelLayerFile.c_str();
    const bool race = Game::m_curLevelType == LEVEL_TYPE_SPACE_RACE;
    Game::ExitCurLevel();
    const std::string folders = "data/level/";
    if (race)
        return "race";
    if (actors.compare(0, folders.size(), folders) != 0)
        return "no folder in " + actors;
    return actors.substr(folders.size(), actors.find('/', folders.size()) - folders.size());
}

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

// Each card of the level menu starts the main level of its own place in the
// table, under that level's title, and its picture shows that level's world.
TEST_F(GeneratedLevelTable, EveryLevelCardStartsItsMainLevelUnderItsTitleAndPicture)
{
    const MSLevelSelectMenu menu;
    for (int card = 0; card < MSLevelSelectMenu::CARD_COUNT; ++card) {
        SCOPED_TRACE(card);
        const int level = menu.GetLevelIDByIndex(card);
        ASSERT_GE(level, 0) << "no main level for the card";
        ASSERT_LT(level, Game::m_totalLevelNumber);
        EXPECT_TRUE(Game::IsLevelSelectable(level)) << Game::GetLevelName(level);
        EXPECT_EQ(Game::GetMainLevelIdByLevel(level), card)
            << Game::GetLevelName(level) << ": its best time and lock are the card's";
        EXPECT_STREQ(Game::GetLevelMenuTitle(level), Game::m_pAllLevelMenuTitles[level].c_str());
        EXPECT_EQ(pictureWorld(Card::GetPictureFile(card)), levelWorld(level)) << Game::GetLevelName(level);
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
    EXPECT_EQ(Game::m_curLevelBottomFringe, 2240) << "below the bosses' floor, by more than the view shows below a hero";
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

// The tutorial pictures the generator writes are the ones a level of the
// table or the help pages show, and every one of those was written.
TEST_F(GeneratedLevelTable, EveryTutorialPictureIsShownByALevelOrTheHelpPages)
{
    std::set<std::string> shown(std::begin(MSHelpMenu::k_TUTORAL_NAME), std::end(MSHelpMenu::k_TUTORAL_NAME));
    for (int level = 0; level < Game::m_totalLevelNumber; ++level) {
        Game::m_nextLevelId = level;
        Game::EnterNextLevel();
        const vuz::core::stringc name(Game::GetLevelName(level));
        const std::string picture = GSLevel::GetTutorialPicture(name.c_str(), Game::m_curLevelType);
        Game::ExitCurLevel();
        if (!picture.empty())
            shown.insert(picture);
    }
    for (const std::string& picture : shown)
        EXPECT_TRUE(test::projectData().count(picture.substr(5))) << picture << " is shown but was not written";
    for (const auto& [file, bytes] : test::projectData())
        if (file.rfind("2d/tutorial_", 0) == 0 && file.find(".png") != std::string::npos) {
            EXPECT_TRUE(shown.count("data/" + file)) << file << " is written but shown by nothing";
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

// Each level of the table, loaded, its tutorial picture tapped away, and
// played for a second.
class LoadableLevel : public test::GeneratedLevels, public testing::WithParamInterface<int>
{
protected:
    // Taps the tutorial picture away when the level shows one; true once
    // the level plays.
    bool tapAwayTheTutorial(Mouse* mouse)
    {
        if (!Level->m_bTutorialShowing)
            return Level->m_loadingStep == -1;
        // A press the picture sees, then its lift.
        mouse->PressButton(0);
        mouse->Update();
        frame();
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
    std::vector<int> levels;
    for (const auto& level : TABLE)
        levels.push_back(level.index);
    return levels;
}

INSTANTIATE_TEST_SUITE_P(GeneratedLevelTable, LoadableLevel, testing::ValuesIn(levelsToLoad()));

} // namespace
