// The queen's hive in the generated level table: it keeps its place and
// title and plays its own files with the thorn world's music and bank.
// Loaded, its maggot keeps the arena's camera locker off while it lives, and
// the wounds, the roof platform and the queen's platforms wait out of play,
// the wall stands and the queen has no hit points; the maggot's death turns
// all of that over. The queen's death hides the heroes without the level
// counting them lost. At the pit's edge the hero brings in the ring of
// drifting platforms, which the maggot's death drops.

#include "states/GSLevel.h"

#include "ai/framework/CActor.h"
#include "ai/framework/mechanisms/CLucencyWall.h"
#include "ai/framework/mechanisms/CSlidePlatform.h"
#include "ai/framework/triggers/CTriggerBoss.h"
#include "ai/framework/triggers/CTriggerCameraLock.h"
#include "ai/hero/CWormBase.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "ai/thorn/maggotplatform/CMaggotPlatform.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateDead.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateMove.h"
#include "ai/thorn/platform/CQueenPlatform.h"
#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateDead.h"
#include "ai/thorn/queen/CQueenStateIdle.h"
#include "ai/thorn/wound/CVulnus.h"
#include "states/Game.h"

#include "game/states/GeneratedLevelsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::THE_QUEENS_HIVE;
const int THE_END = 27;
// The arena's triggers; the ring's boss triggers and its two blockers.
const int ARENA_LOCKER = 1;
const int QUEEN_TRIGGER = 2;
const int RING_TRIGGERS[] = {3, 4, 5, 6, 7, 8};
const int RING_BLOCKERS[] = {9, 10};
// On the ledge at the pit's edge, inside the ring's boss triggers.
const float PIT_EDGE_X = 340.0f;

class ThornLevel : public test::GeneratedLevels
{
protected:
    // The level's one trigger of the kind with that id.
    template <class T> T* triggerOf(int id)
    {
        T* found = nullptr;
        int count = 0;
        for (unsigned i = 0; i < Level->m_triggers.size(); ++i)
            if (T* t = dynamic_cast<T*>(Level->m_triggers[i]); t && t->m_id == id) {
                found = t;
                ++count;
            }
        EXPECT_EQ(count, 1) << id;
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
    CTriggerCameraLock* locker = triggerOf<CTriggerCameraLock>(ARENA_LOCKER);
    CTriggerBoss* boss = triggerOf<CTriggerBoss>(QUEEN_TRIGGER);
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

TEST_F(ThornLevel, AtThePitsEdgeTheRingComesInAndDriftsUntilTheMaggotsDeathDropsIt)
{
    ASSERT_TRUE(playPastTheTutorial(THE_QUEENS_HIVE));
    CMaggot* maggot = only<CMaggot>();
    const std::vector<CMaggotPlatform*> ring = actorsOf<CMaggotPlatform>();
    ASSERT_TRUE(maggot);
    ASSERT_EQ(ring.size(), 6u);
    std::vector<CTriggerBoss*> bringers;
    for (int id : RING_TRIGGERS)
        bringers.push_back(triggerOf<CTriggerBoss>(id));
    std::vector<CTriggerCameraLock*> blockers;
    for (int id : RING_BLOCKERS)
        blockers.push_back(triggerOf<CTriggerCameraLock>(id));
    ASSERT_FALSE(HasFailure());
    for (CMaggotPlatform* p : ring) {
        ASSERT_EQ(p->m_bandTriggers.size(), 2u);
        EXPECT_TRUE(p->m_bandTriggers[0] == blockers[0] && p->m_bandTriggers[1] == blockers[1]);
    }
    EXPECT_EQ(CMaggotPlatform::m_headNodeId, 10);

    // Out of play while the hero is away from the pit; the blockers off.
    frames(20);
    for (const CMaggotPlatform* p : ring)
        EXPECT_TRUE(p->m_bRemoved);
    for (const CTriggerCameraLock* b : blockers)
        EXPECT_FALSE(b->m_bActive);

    // At its edge all six come in, drifting left, and the blockers go on.
    CActor* hero = Level->m_mainPlayers[0];
    hero->SetPosition(PIT_EDGE_X, hero->m_pos.Y, 0.0f);
    frames(3);
    for (const CMaggotPlatform* p : ring) {
        SCOPED_TRACE(p->m_id);
        EXPECT_FALSE(p->m_bRemoved);
        EXPECT_EQ(p->GetCurrentState(), CMaggotPlatformStateMove::GetSingletonPtr());
        EXPECT_NE(p->m_prePlatform, nullptr);
    }
    for (const CTriggerCameraLock* b : blockers)
        EXPECT_TRUE(b->m_bActive);
    const float headX = ring[0]->m_pos.X;
    frames(30);
    EXPECT_LT(ring[0]->m_pos.X, headX);
    EXPECT_GT(CMaggotPlatform::m_interval, 0u) << "the conveyor's clock runs";

    // The maggot's death drops them: they fall and leave play, and the
    // blockers go off.
    // Those the level put to sleep away from the view stay asleep; the
    // awake ones fall out of it and leave play.
    std::vector<bool> awake;
    for (const CMaggotPlatform* p : ring)
        awake.push_back(p->m_bActive);
    maggot->SetHP(0);
    frames(2);
    for (const CMaggotPlatform* p : ring)
        EXPECT_EQ(p->GetCurrentState(), CMaggotPlatformStateDead::GetSingletonPtr()) << p->m_id;
    for (const CTriggerCameraLock* b : blockers)
        EXPECT_FALSE(b->m_bActive);
    for (int i = 0; i < 200; ++i)
        frame();
    for (size_t i = 0; i < ring.size(); ++i) {
        const CMaggotPlatform* p = ring[i];
        if (awake[i]) {
            EXPECT_TRUE(p->m_bRemoved) << p->m_id << " at " << p->m_pos.X << ", " << p->m_pos.Y;
        }
        EXPECT_FALSE(p->m_bActive) << p->m_id;
    }
    EXPECT_GE(std::count(awake.begin(), awake.end(), true), 2) << "some fell in view";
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

// Where the level is going once it has ended, or its trophy screen will
// send it; -1 while it goes on.
int NextLevelOf(const GSLevel& level)
{
    if (level.m_bLevelEnded)
        return Game::m_nextLevelId;
    return Game::m_bShowTrophyGot ? Game::m_enterNextLevelIdByTrophyScreen : -1;
}

TEST_F(ThornLevel, AHeroAtOneHitPointOutlivesHerVenomOutOfPlayAndTheLevelEndsIntoTheNext)
{
    ASSERT_TRUE(playPastTheTutorial(THE_QUEENS_HIVE));
    CMaggot* maggot = only<CMaggot>();
    CQueen* queen = only<CQueen>();
    ASSERT_TRUE(maggot && queen);
    ASSERT_EQ(Level->m_mainPlayers.size(), 1u);
    CActor* hero = Level->m_mainPlayers[0];
    CWormBase* worm = dynamic_cast<CWormBase*>(hero);
    ASSERT_NE(worm, nullptr);

    // Her spray starts right over him.
    maggot->SetHP(0);
    queen->m_spawnPos = vuz::core::vector2df(hero->m_pos.X, hero->m_pos.Y - 60.0f);
    for (int i = 0; i < 200 && queen->GetCurrentState() != CQueenStateIdle::GetSingletonPtr(); ++i)
        frame();
    ASSERT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
    hero->SetHP(1);

    queen->AddAttacker(hero, queen->GetHP(), 1);
    frames(2);
    ASSERT_EQ(queen->GetCurrentState(), CQueenStateDead::GetSingletonPtr());
    EXPECT_TRUE(worm->IsOutOfPlay());
    const auto at = hero->m_pos;
    for (int i = 0; i < 600 && !queen->m_bRemoved; ++i) {
        // Besides her drops, a blow every frame.
        hero->AddAttacker(queen, 10, 26);
        frame();
        ASSERT_TRUE(hero->m_bActive) << "counted lost at frame " << i;
        ASSERT_EQ(hero->GetHP(), 1) << "hurt at frame " << i;
        ASSERT_FALSE(Level->m_bDying) << "the level restarts at frame " << i;
    }
    ASSERT_TRUE(queen->m_bRemoved) << "her death played out";
    EXPECT_EQ(hero->m_pos, at) << "not moved while out of play";
    EXPECT_FALSE(hero->m_visible);
    EXPECT_EQ(NextLevelOf(*Level), THE_END);
    EXPECT_FALSE(Level->m_bDying);
    EXPECT_FALSE(IsResourceError());
}

} // namespace
