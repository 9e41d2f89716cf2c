// The queen's hive in the generated level table: it keeps its place and
// title and plays its own files with the thorn world's music and bank.
// Loaded, its maggot keeps the arena's camera locker off while it lives, and
// the wounds, the roof platform and the queen's platforms wait out of play,
// the wall stands and the queen has no hit points; the maggot's death turns
// all of that over. The queen's death hides the heroes without the level
// counting them lost.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/mechanisms/CLucencyWall.h"
#include "ai/framework/mechanisms/CSlidePlatform.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/hero/CWormBase.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "ai/thorn/platform/CQueenPlatform.h"
#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateDead.h"
#include "ai/thorn/queen/CQueenStateIdle.h"
#include "ai/thorn/wound/CVulnus.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

namespace {

const int THE_QUEENS_HIVE = 23;
const int THE_END = 24;

class ThornLevel : public test::GeneratedLevels
{
protected:
    // The level's one trigger of the kind.
    template <class T> T* onlyTrigger()
    {
        T* found = nullptr;
        int count = 0;
        for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
            if (T* t = dynamic_cast<T*>(Level->m_triggers[i])) {
                found = t;
                ++count;
            }
        EXPECT_EQ(count, 1);
        return found;
    }
};

TEST_F(ThornLevel, KeepsItsPlaceAndTitleWithFilesMusicAndBankOfItsOwn)
{
    EXPECT_STREQ(Game::GetLevelName(THE_QUEENS_HIVE), L"thorn_02");
    EXPECT_STREQ(Game::GetLevelMenuTitle(THE_QUEENS_HIVE), L"The Queen's Hive");
    EXPECT_STREQ(Game::GetLevelName(THE_END), L"end") << "the level it ends into";
    Game::m_nextLevelId = THE_QUEENS_HIVE;
    Game::EnterNextLevel();
    EXPECT_STREQ(Game::m_curLevelLayerFile.c_str(), "data/level/thorn_02/actors.bin");
    EXPECT_STREQ(Game::m_curLevelBG_Sound.c_str(), "m_thorn");
    EXPECT_STREQ(Game::m_curLevel_SoundBank.c_str(), "thorn_02");
    EXPECT_EQ(Game::m_curLevelType, LEVEL_TYPE_NORMAL);
    Game::ExitCurLevel();
}

TEST_F(ThornLevel, TheMaggotHoldsTheWayShutUntilItsDeathOpensItAndWakesTheQueen)
{
    ASSERT_TRUE(playPastTheTutorial(THE_QUEENS_HIVE));
    CMaggot* maggot = only<CMaggot>();
    CQueen* queen = only<CQueen>();
    CLucencyWall* wall = only<CLucencyWall>();
    CSlidePlatform* slide = only<CSlidePlatform>();
    const std::vector<CVulnus*> wounds = actorsOf<CVulnus>();
    const std::vector<CQueenPlatform*> platforms = actorsOf<CQueenPlatform>();
    CTriggerCameraLock* locker = onlyTrigger<CTriggerCameraLock>();
    CTriggerBoss* boss = onlyTrigger<CTriggerBoss>();
    ASSERT_TRUE(maggot && queen && wall && slide && locker && boss);
    EXPECT_EQ(wounds.size(), 2u);
    EXPECT_EQ(platforms.size(), 3u);
    ASSERT_EQ(maggot->m_bandTriggers.size(), 1u);
    EXPECT_EQ(maggot->m_bandTriggers[0], locker) << "the maggot is banded to the arena's locker";
    EXPECT_EQ(boss->m_bossId, queen->m_id) << "the boss trigger brings in the queen";

    // While the maggot lives.
    frames(20);
    EXPECT_FALSE(locker->m_bActive);
    EXPECT_TRUE(boss->m_bActive);
    EXPECT_FALSE(wall->m_bRemoved);
    EXPECT_TRUE(slide->m_bRemoved);
    EXPECT_FALSE(slide->m_visible);
    for (const CVulnus* wound : wounds)
        EXPECT_TRUE(wound->m_bRemoved);
    for (const CQueenPlatform* platform : platforms)
        EXPECT_TRUE(platform->m_bRemoved);
    EXPECT_EQ(queen->GetHP(), 0);

    // Its death changes the level around it from the next frame on.
    maggot->SetHP(0);
    frames(2);
    EXPECT_TRUE(locker->m_bActive);
    EXPECT_TRUE(boss->m_bActive) << "not banded to the maggot";
    EXPECT_TRUE(wall->m_bRemoved);
    EXPECT_FALSE(wall->m_bActive) << "its body gone";
    EXPECT_FALSE(slide->m_bRemoved);
    EXPECT_TRUE(slide->m_visible);
    for (const CVulnus* wound : wounds)
        EXPECT_FALSE(wound->m_bRemoved);
    for (const CQueenPlatform* platform : platforms)
        EXPECT_FALSE(platform->m_bRemoved);
    EXPECT_GT(queen->GetHP(), 0);
    EXPECT_EQ(queen->GetHP(), queen->GetMaxHP());
    EXPECT_FALSE(IsResourceError());
}

TEST_F(ThornLevel, TheQueensDeathHidesTheHeroWithoutCostingHimALifeOrRestartingTheLevel)
{
    ASSERT_TRUE(playPastTheTutorial(THE_QUEENS_HIVE));
    CMaggot* maggot = only<CMaggot>();
    CQueen* queen = only<CQueen>();
    ASSERT_TRUE(maggot && queen);
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    CActor* hero = Level->m_mainPlayers[0];
    CWormBase* worm = dynamic_cast<CWormBase*>(hero);
    ASSERT_NE(worm, nullptr);

    // The maggot dead and the queen brought over to the hero's ledge, just
    // over it: she wakes.
    maggot->SetHP(0);
    queen->m_spawnPos = vuz::core::vector2df(700.0f, 388.0f);
    for (int i = 0; i < 200 && queen->GetCurrentState() != CQueenStateIdle::GetSingletonPtr(); ++i)
        frame();
    ASSERT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
    const int lives = worm->m_lives;

    queen->AddAttacker(hero, queen->GetHP(), 1);
    frames(2);
    ASSERT_EQ(queen->GetCurrentState(), CQueenStateDead::GetSingletonPtr());
    EXPECT_FALSE(hero->m_visible);
    for (int i = 0; i < 600 && !queen->m_bRemoved; ++i) {
        frame();
        ASSERT_TRUE(hero->m_bActive) << "counted lost at frame " << i;
        ASSERT_FALSE(Level->m_bDying) << "the level restarts at frame " << i;
    }
    EXPECT_TRUE(queen->m_bRemoved) << "her death played out";
    EXPECT_EQ(worm->m_lives, lives);
    EXPECT_FALSE(IsResourceError());
}

} // namespace
