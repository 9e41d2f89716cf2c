// The circuit board in the generated level table: the electric world's first
// part, a sub-level right after the lab core, found by name, with its own
// files, the lab's music and the electric world's bank, ending into its
// second part, after which the fifth space race comes. Loaded, it holds the spider with its venoms, the roller
// and the wall, and the hero on its upper floor.

#include "states/GSLevel.h"

#include "ai/elect/roller/CRoller.h"
#include "ai/elect/spider/CSpider.h"
#include "ai/elect/spider/CVenom.h"
#include "ai/elect/wall/CWall.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

namespace {

using test::LAB_CORE;
using test::THE_CIRCUIT_BOARD;
using test::THE_CIRCUIT_BOARD_II;
const int SPACE_RACE_5 = 19;

using CircuitBoardLevel = test::GeneratedLevels;

TEST_F(CircuitBoardLevel, FollowsTheLabCoreAsASubLevelWithItsFilesTheLabsMusicAndItsOwnBank)
{
    EXPECT_EQ(THE_CIRCUIT_BOARD, LAB_CORE + 1) << "the lab core ends into it";
    EXPECT_STREQ(Game::GetLevelName(THE_CIRCUIT_BOARD), L"elect_01");
    EXPECT_EQ(Game::GetLevelIdxByName(L"elect_01"), THE_CIRCUIT_BOARD) << "found by name";
    EXPECT_STREQ(Game::GetLevelMenuTitle(THE_CIRCUIT_BOARD), L"Circuit Board");
    EXPECT_FALSE(Game::IsLevelSelectable(THE_CIRCUIT_BOARD)) << "no card of its own";
    EXPECT_EQ(Game::GetMainLevelIdByLevel(THE_CIRCUIT_BOARD), Game::GetMainLevelIdByLevel(LAB_CORE));
    EXPECT_EQ(THE_CIRCUIT_BOARD_II, THE_CIRCUIT_BOARD + 1);
    EXPECT_STREQ(Game::GetLevelName(THE_CIRCUIT_BOARD_II), L"elect_02") << "the level it ends into";
    EXPECT_STREQ(Game::GetLevelName(SPACE_RACE_5), L"space_5");
    EXPECT_EQ(Game::GetNextSelectableLevelId(THE_CIRCUIT_BOARD), SPACE_RACE_5);
    Game::m_nextLevelId = THE_CIRCUIT_BOARD;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/elect_01/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBonusFile.c_str(), "data/level/elect_01/bonus.xml");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_lab");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "elect_01");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    EXPECT_EQ(Game::m_curLevelRightFringe, 5200);
    Game::ExitCurLevel();
}

TEST_F(CircuitBoardLevel, ItsSpiderRollerAndWallAreBuiltFromTheLevelsRecords)
{
    ASSERT_TRUE(playPastTheTutorial(THE_CIRCUIT_BOARD));
    const std::vector<CSpider*> spiders = actorsOf<CSpider>();
    const std::vector<CRoller*> rollers = actorsOf<CRoller>();
    const std::vector<CWall*> walls = actorsOf<CWall>();
    ASSERT_EQ(spiders.size(), 1u);
    ASSERT_EQ(rollers.size(), 1u);
    ASSERT_EQ(walls.size(), 1u);
    CSpider* spider = spiders[0];
    EXPECT_TRUE(spider->CanSwing());
    EXPECT_EQ(spider->m_nVenomPerAttack, 2);
    ASSERT_EQ(spider->m_venoms.size(), 3u);
    for (unsigned i = 0; i < spider->m_venoms.size(); ++i) {
        EXPECT_TRUE(spider->m_venoms[i]->m_bRemoved);
        bool listed = false;
        for (unsigned a = 0; a < Level->m_actors.size(); ++a)
            listed = listed || Level->m_actors[a] == spider->m_venoms[i];
        EXPECT_FALSE(listed) << "the spider's own";
    }
    EXPECT_GT(spider->GetMaxHP(), 0);
    EXPECT_GT(VENOM_G, 0.0f);
    EXPECT_GT(SPIDER_HURT_TIME, 0.0f);
    CRoller* roller = rollers[0];
    EXPECT_FLOAT_EQ(roller->GetRadio(), 200.0f) << "the transistor's frame is 400 high";
    EXPECT_FLOAT_EQ(roller->GetFallSpeed(), ROLLER_FALL_SPEED);
    EXPECT_FLOAT_EQ(ROLLER_SLICE_WIDTH, 550.0f);
    EXPECT_EQ(walls[0]->GetHP(), CWall::FULL_HP);
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    EXPECT_NEAR(Level->m_mainPlayers[0]->m_pos.Y, 580.0f, 30.0f) << "on the upper floor";
}

} // namespace
