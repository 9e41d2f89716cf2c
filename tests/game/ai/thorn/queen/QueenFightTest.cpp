// The queen's fight: resting her interval while a swarm is free, preparing
// for a random time, hatching at most six swarms at the edge of her opening
// on the first hero's side, and the hits she takes in those states.

#include "ai/thorn/queen/CQueenStateDead.h"
#include "ai/thorn/queen/CQueenStateHatch.h"
#include "ai/thorn/queen/CQueenStateHurt.h"
#include "ai/thorn/queen/CQueenStateIdle.h"
#include "ai/thorn/queen/CQueenStatePrepare.h"

#include "game/ai/thorn/queen/QueenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::QueenTest;

TEST_F(QueenTest, SheRestsHerIntervalThenTurnsToTheFirstHeroAndPrepares)
{
    hero(X - 300.0f, Y);
    CQueen* queen = fightingQueen();
    ASSERT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
    // 1000 ms: 49 more frames of 20 ms are not enough, the 50th is.
    for (int i = 0; i < 49; ++i)
        frame();
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
    frame();
    EXPECT_EQ(queen->GetCurrentState(), CQueenStatePrepare::GetSingletonPtr());
    // The hero stands to her left, so she must have turned by the time she starts preparing.
    EXPECT_FALSE(queen->IsFace2Right());
    EXPECT_EQ(queen->m_curAnim, CQueen::ANIM_PREPARE);
    EXPECT_GE(queen->m_prepareTime, 300.0f);
    EXPECT_LE(queen->m_prepareTime, 600.0f);
}

TEST_F(QueenTest, WithoutAFreeSwarmSheWaitsAndPreparesAsSoonAsOneLeavesPlay)
{
    hero(X + 300.0f, Y);
    CQueen* queen = fightingQueen();
    // Alive, and kept out of the level so that none stings or strays.
    Level.Actors.clear();
    Level.Actors.push_back(queen);
    // A swarm is free while m_bRemoved is set. Clearing it on all of them leaves nothing to hatch,
    // whatever the time.
    for (CActor* swarm : queen->m_childActors)
        swarm->m_bRemoved = false;
    // 2000 ms, twice her interval, so it is the lack of a swarm that holds her and not the rest.
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
    queen->m_childActors[5]->m_bRemoved = true;
    // One frame is enough because the interval ran out long ago. Waiting for a swarm does not
    // start the rest over.
    frame();
    EXPECT_EQ(queen->GetCurrentState(), CQueenStatePrepare::GetSingletonPtr());
    EXPECT_TRUE(queen->IsFace2Right());
}

TEST_F(QueenTest, WithoutAMainPlayerSheNeverPrepares)
{
    // No hero is created here, and that is the one thing missing: 100 frames cover her interval
    // twice.
    CQueen* queen = fightingQueen();
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
}

TEST_F(QueenTest, HerPrepareTimeIsDrawnBetweenItsBoundsBothIncluded)
{
    CQueen* queen = makeQueen();
    bool low = false, high = false;
    // Ends as soon as both bounds have been drawn; the cap only keeps a bound that never comes up
    // from looping forever. Comparing with == works since floats hold 300 and 600 exactly.
    for (int i = 0; i < 2000 && !(low && high); ++i) {
        queen->SetPrepareTime();
        EXPECT_GE(queen->m_prepareTime, 300.0f);
        EXPECT_LE(queen->m_prepareTime, 600.0f);
        low = low || queen->m_prepareTime == 300.0f;
        high = high || queen->m_prepareTime == 600.0f;
    }
    EXPECT_TRUE(low && high);
}

TEST_F(QueenTest, AHatchRevivesAtMostSixSwarmsAtTheOpeningsEdgeOnTheHerosSide)
{
    struct Case
    {
        float heroDx;
        float hatchX; // from her spawn x
    };
    // The opening spans -30..30 about her, at y -90; a hero right at her x
    // gets its left edge.
    const Case cases[] = {{300.0f, 30.0f}, {1.0f, 30.0f}, {0.0f, -30.0f}, {-300.0f, -30.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.heroDx);
        // The side is chosen by the first hero. One left over from the previous case would still
        // come first and decide it, so all three lists are emptied.
        Heroes.List.clear();
        Level.Heroes.clear();
        Level.Alive.clear();
        hero(X + c.heroDx, Y);
        CQueen* queen = fightingQueen();
        ASSERT_TRUE(frameUntil(queen, CQueenStateHatch::GetSingletonPtr(), 200));
        EXPECT_EQ(queen->m_curAnim, CQueen::ANIM_HATCH);
        EXPECT_EQ(living(queen), 0) << "not before the animation ends";
        // The swarms are revived at the end of the hatch animation, on her way back to Idle, which
        // is why the count goes from none to six between these two waits.
        ASSERT_TRUE(frameUntil(queen, CQueenStateIdle::GetSingletonPtr(), 200));
        EXPECT_EQ(living(queen), 6);
        for (int i = 0; i < 8; ++i) {
            const CActor* swarm = queen->m_childActors[static_cast<size_t>(i)];
            if (i >= 6) {
                EXPECT_TRUE(swarm->m_bRemoved) << "the last two wait, swarm " << i;
                continue;
            }
            EXPECT_FALSE(swarm->m_bRemoved) << i;
            EXPECT_FLOAT_EQ(swarm->m_spawnPos.X, X + c.hatchX) << i;
            EXPECT_FLOAT_EQ(swarm->m_spawnPos.Y, Y - 90.0f) << i;
        }
        // Hatching only clears m_bRemoved and moves the spawn point. The activation pass of the
        // next frame brings the swarm into play there, and the 1 px tolerance allows for a first
        // movement.
        frame();
        EXPECT_TRUE(queen->m_childActors[0]->m_bActive) << "the level activates them";
        EXPECT_NEAR(queen->m_childActors[0]->m_pos.X, X + c.hatchX, 1.0f) << "from the hatch point";
        // Takes this case's queen and swarms out of the level, so that they do not run alongside
        // the next case's.
        Level.Actors.clear();
    }
}

TEST_F(QueenTest, TheFreeSwarmsBeyondSixWaitForTheNextHatchAndHerDeathKillsThemAll)
{
    hero(X + 300.0f, Y);
    CQueen* queen = makeQueen();
    queen->Hatch();
    EXPECT_EQ(living(queen), 6);
    EXPECT_TRUE(queen->m_childActors[6]->m_bRemoved);
    EXPECT_TRUE(queen->m_childActors[7]->m_bRemoved);
    // Now three are free: number 2 and the two that waited. The next hatch revives those three,
    // fewer than its limit of six, and 5 + 3 makes 8.
    queen->m_childActors[2]->m_bRemoved = true;
    queen->Hatch();
    EXPECT_EQ(living(queen), 8) << "the one that died and the two that waited";
    EXPECT_FALSE(queen->CanHatch());
    // With no swarm free, a hatch changes nothing.
    queen->Hatch();
    EXPECT_EQ(living(queen), 8);

    // Her death kills them all.
    queen->KillSwarm();
    EXPECT_EQ(living(queen), 0);
    for (CActor* swarm : queen->m_childActors) {
        EXPECT_EQ(swarm->GetHP(), 0);
        EXPECT_FALSE(swarm->m_playing);
    }
    // Killed swarms count as free again, so they could be revived by another hatch.
    EXPECT_TRUE(queen->CanHatch());
}

TEST_F(QueenTest, AHitCostsItsDamageInIdlePrepareAndHatchAndExactlyNoHPLeftIsDeath)
{
    struct Case
    {
        CState* state;
        // She has 100 HP: 30 leaves 70, 100 leaves exactly none and must already be death, and 250
        // must stop at 0 and not at -150.
        int damage;
        bool dies;
    };
    const Case cases[] = {
        {CQueenStateIdle::GetSingletonPtr(), 30, false},
        {CQueenStatePrepare::GetSingletonPtr(), 30, false},
        {CQueenStateHatch::GetSingletonPtr(), 30, false},
        {CQueenStateIdle::GetSingletonPtr(), 100, true},
        {CQueenStateHatch::GetSingletonPtr(), 250, true},
    };
    hero(X + 300.0f, Y);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damage);
        CQueen* queen = fightingQueen();
        ASSERT_TRUE(frameUntil(queen, c.state, 200));
        hit(queen, c.damage);
        frame();
        EXPECT_EQ(queen->GetHP(), std::max(0, 100 - c.damage));
        // The two singletons are pointers to different classes, so one is cast to CState* to give
        // the conditional a common type.
        EXPECT_EQ(queen->GetCurrentState(), c.dies ? static_cast<CState*>(CQueenStateDead::GetSingletonPtr())
                                                   : CQueenStateHurt::GetSingletonPtr());
        Level.Actors.clear();
    }
}

TEST_F(QueenTest, HurtSheCriesTakesNoHitsAndReturnsToIdleAfterHerHurtTime)
{
    hero(X + 300.0f, Y);
    CQueen* queen = fightingQueen();
    hit(queen, 30);
    frame();
    ASSERT_EQ(queen->GetCurrentState(), CQueenStateHurt::GetSingletonPtr());
    EXPECT_EQ(queen->m_curAnim, CQueen::ANIM_HURT);
    EXPECT_EQ(played("SFX/DEMON"), 1);
    // 500 ms of Hurt: the 20 ms of its first frame and 24 frames more.
    for (int i = 0; i < 24; ++i) {
        // A hit lands in every one of these frames. If even one counted, she would be below the 70
        // HP checked afterwards.
        hit(queen, 30);
        frame();
    }
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateHurt::GetSingletonPtr());
    // Animation and state part ways here: the flinch is over and she looks idle, yet she is still
    // in Hurt and still takes no damage.
    EXPECT_EQ(queen->m_curAnim, CQueen::ANIM_IDLE) << "idle once the flinch has played";
    EXPECT_EQ(queen->GetHP(), 70) << "hits while hurt are lost";
    frame();
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
    // The frame that returns her to Idle already counts 20 ms there. The time starts from zero and
    // does not carry on from the rest the hit interrupted.
    EXPECT_FLOAT_EQ(queen->m_stateTime, 20.0f) << "her rest starts again";
}

TEST_F(QueenTest, TwoHitsInOneFrameCountOnceTheStrongest)
{
    hero(X + 300.0f, Y);
    CQueen* queen = fightingQueen();
    hit(queen, 25, 0);
    hit(queen, 5, 1);
    hit(queen, 60, 2);
    frame();
    // 100 - 60 is 40. Adding up the three hits would leave 10, and taking just the first would
    // leave 75.
    EXPECT_EQ(queen->GetHP(), 40);
}

} // namespace
