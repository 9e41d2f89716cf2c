// The circuit board's second part in the generated level table: a sub-level
// right after the first part, found by name, with its own files and bank,
// leading into the fifth space race. Loaded, it holds its lightning, its
// capacitors, the disk tower stack gathered by its manager, its bees, the
// snake's perch, the goldfish tank and the effects its actors play; no level
// holds a disk platform.

#include "states/GSLevel.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/capacitor/CBombCapacitor.h"
#include "ai/elect/capacitor/CElectLightening.h"
#include "ai/elect/diskplatform/CSoftwareDiskPlatform.h"
#include "ai/elect/disktower/CDvdTower.h"
#include "ai/elect/disktower/CDvdTowerManager.h"
#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/tank/CGoldFishTank.h"
#include "ai/framework/CEffect.h"
#include "ai/framework/CEffectManager.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::THE_CIRCUIT_BOARD;
using test::THE_CIRCUIT_BOARD_II;

using CircuitBoardIILevel = test::GeneratedLevels;

TEST_F(CircuitBoardIILevel, FollowsTheFirstPartAsASubLevelWithItsFilesAndItsOwnBank)
{
    EXPECT_EQ(THE_CIRCUIT_BOARD_II, THE_CIRCUIT_BOARD + 1) << "the first part ends into it";
    EXPECT_STREQ(Game::GetLevelName(THE_CIRCUIT_BOARD_II), L"elect_02");
    EXPECT_EQ(Game::GetLevelIdxByName(L"elect_02"), THE_CIRCUIT_BOARD_II) << "found by name";
    EXPECT_STREQ(Game::GetLevelMenuTitle(THE_CIRCUIT_BOARD_II), L"Circuit Board II");
    EXPECT_FALSE(Game::IsLevelSelectable(THE_CIRCUIT_BOARD_II)) << "no card of its own";
    EXPECT_EQ(Game::GetMainLevelIdByLevel(THE_CIRCUIT_BOARD_II), Game::GetMainLevelIdByLevel(THE_CIRCUIT_BOARD));
    EXPECT_STREQ(Game::GetLevelName(THE_CIRCUIT_BOARD_II + 1), L"space_5") << "the level the tank ends it into";
    Game::m_nextLevelId = THE_CIRCUIT_BOARD_II;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/elect_02/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBonusFile.c_str(), "data/level/elect_02/bonus.xml");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "elect_02");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(CircuitBoardIILevel, ItsActorsAreBuiltFromTheLevelsRecordsWithTheEffectsTheyPlay)
{
    ASSERT_TRUE(playPastTheTutorial(THE_CIRCUIT_BOARD_II));
    const std::vector<CElectLightening*> bolts = actorsOf<CElectLightening>();
    ASSERT_EQ(bolts.size(), 2u);
    for (CElectLightening* bolt : bolts)
        EXPECT_EQ(bolt->m_fAngle, 0.0f) << "upright, the second one's -30 taken as 0";
    const std::vector<CBombCapacitor*> capacitors = actorsOf<CBombCapacitor>();
    ASSERT_EQ(capacitors.size(), 2u);
    EXPECT_EQ(std::fabs(capacitors[1]->m_spawnPos.X - capacitors[0]->m_spawnPos.X), 300.0f);
    for (CBombCapacitor* c : capacitors)
        EXPECT_EQ(c->m_fDamageRange, 400.0f);
    const std::vector<CDvdTower*> towers = actorsOf<CDvdTower>();
    ASSERT_EQ(towers.size(), 3u);
    CDvdTowerManager* manager = only<CDvdTowerManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->m_id, 5);
    EXPECT_EQ(manager->m_fJumpOffsetX, 300.0f);
    for (CDvdTower* t : towers) {
        EXPECT_EQ(t->m_nManagerId, 5);
        ASSERT_NE(t->m_pDisk, nullptr);
    }
    EXPECT_EQ(actorsOf<CElectBee>().size(), 3u);
    EXPECT_NE(only<CUsbSnake>(), nullptr);
    EXPECT_NE(only<CGoldFishTank>(), nullptr);
    EXPECT_TRUE(actorsOf<CSoftwareDiskPlatform>().empty());
    for (int kind : {CEffect::TQ_EFFECT_DIE, CEffect::TQ_EFFECT_DOG_HP_BONUS, CEffect::TQ_EFFECT_DUST_2})
        EXPECT_NE(Level->GetEffectManager()->GetEffect(kind), nullptr) << kind;
}

} // namespace
