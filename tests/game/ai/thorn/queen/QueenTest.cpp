// The queen as the level loads her and wakes her: her pool of swarms and
// her eight drops, her sleep until a maggot's death gives her HP, her reset,
// and her one bounce off the ground.

#include "ai/thorn/queen/CQueenStateIdle.h"
#include "ai/thorn/queen/CQueenStateInit.h"
#include "ai/thorn/swarm/SwarmHatcher.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/thorn/queen/QueenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

using test::QueenTest;

// Builds her with flags 1 and loads her without running a frame, so what is checked comes from
// Init and LoadRes alone. The facing and spawn point of her record must reach her swarms as well.
TEST_F(QueenTest, SheLoadsWithoutHPHerPoolOfDeadSwarmsAndEightVenomDropsAtHerSpawnPoint)
{
    CQueen* queen = makeQueen(1);
    EXPECT_EQ(queen->GetHP(), 0);
    EXPECT_EQ(queen->GetMaxHP(), 100);
    EXPECT_TRUE(queen->m_spawnFaceRight) << "FLAGS bit 0";
    EXPECT_FALSE(queen->m_bRemoved);
    ASSERT_EQ(queen->m_childActors.size(), 8u);
    for (CActor* swarm : queen->m_childActors) {
        ASSERT_NE(swarm, nullptr);
        EXPECT_EQ(swarm->GetType(), TQ_MESSAGE_TAG_SWARM);
        EXPECT_TRUE(swarm->IsDead());
        EXPECT_FLOAT_EQ(swarm->m_spawnPos.X, static_cast<float>(X));
        EXPECT_FLOAT_EQ(swarm->m_spawnPos.Y, static_cast<float>(Y));
        EXPECT_TRUE(swarm->m_spawnFaceRight);
        EXPECT_TRUE(swarm->m_playing);
    }
    ASSERT_EQ(queen->m_exudants.Count(), 8);
    const int delays[] = {60, 120, 180, 240, 280, 320, 360, 400};
    for (int i = 0; i < 8; ++i) {
        CExudant* drop = queen->m_exudants.At(i);
        EXPECT_EQ(drop->m_kind, CExudant::KIND_VENOM);
        EXPECT_TRUE(drop->m_bRemoved);
        EXPECT_EQ(drop->m_launchDelay, delays[i]);
        EXPECT_FLOAT_EQ(drop->m_spawnPos.X, static_cast<float>(X));
        EXPECT_FALSE(drop->m_bActive);
    }
}

// A count below none or past what a level can update is the script's error:
// without a sink to take it, the binding stops the program naming it.
TEST_F(QueenTest, HerPoolHasQueenMaxSwarmEntriesAndACountOutOfRangeStopsNamingIt)
{
    // The threadsafe style runs each death test in a freshly started copy of the test program,
    // which goes through this test again from its top to the statement that must die.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int count : {-4, SwarmHatcher::MOST_SWARMS + 1}) {
        // EXPECT_DEATH matches what the dying process writes to standard error, so the block first
        // points standard output there too; a message printed to standard output would otherwise
        // go unmatched.
        EXPECT_DEATH(
            {
                dup2(STDERR_FILENO, STDOUT_FILENO);
                lua_tinker::dostring(L, ("function queen_params() return { QUEEN_INTERVAL = 0, QUEEN_MAX_SWARM = " +
                                         std::to_string(count) + " } end")
                                            .c_str());
                makeQueen();
            },
            "`queen_params' gave QUEEN_MAX_SWARM " + std::to_string(count) + ", not a number from 0 to " +
                std::to_string(SwarmHatcher::MOST_SWARMS));
    }
    // Each pair is the count the script gives and the pool size it must yield; 0 is a valid count.
    const int sizes[][2] = {{3, 3}, {0, 0}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(size[0]);
        lua_tinker::dostring(L, ("function queen_params() return { QUEEN_INTERVAL = 0, QUEEN_MAX_SWARM = " +
                                 std::to_string(size[0]) + " } end")
                                    .c_str());
        // makeQueen forces the tuning to be reread, so each pass gets the count defined just above
        // and not that of the pass before.
        CQueen* queen = makeQueen();
        EXPECT_EQ(static_cast<int>(queen->m_childActors.size()), size[1]);
        hero(X + 300.0f, Y);
        queen->SetHP(queen->GetMaxHP());
        // The first frame activates her, and with HP already set she does not sleep; an empty pool
        // must still hold her in idle after all five.
        for (int i = 0; i < 5; ++i)
            frame();
        EXPECT_EQ(queen->CanHatch(), size[1] > 0);
        if (size[1] == 0) {
            EXPECT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr()) << "nothing to hatch";
        }
    }
}

TEST_F(QueenTest, AsleepSheShowsHerWakingOnceAndLosesEveryHitUntilAMaggotGivesHerHP)
{
    hero(X + 300.0f, Y);
    CQueen* queen = makeQueen();
    frame();
    ASSERT_TRUE(queen->m_bActive);
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateInit::GetSingletonPtr());
    EXPECT_EQ(queen->m_curAnim, CQueen::ANIM_START);
    // The hits carry 3000 damage in all, and none may stick or wake her. The 2 seconds of 20 ms
    // frames also outlast the short opening animation, which must stay ended.
    for (int i = 0; i < 100; ++i) {
        hit(queen, 30);
        frame();
    }
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateInit::GetSingletonPtr());
    EXPECT_EQ(queen->GetHP(), 0);
    EXPECT_FALSE(queen->HasAttacker()) << "the frame forgets it";
    EXPECT_EQ(living(queen), 0) << "she hatches nothing";
    EXPECT_TRUE(queen->HasEnded()) << "played once";

    // The maggot's death step.
    queen->SetHP(queen->GetMaxHP());
    // HP alone wakes her: her next update takes her from Init to idle.
    frame();
    EXPECT_EQ(queen->GetCurrentState(), CQueenStateIdle::GetSingletonPtr());
    EXPECT_EQ(queen->m_curAnim, CQueen::ANIM_IDLE);
}

TEST_F(QueenTest, AResetGivesHerFullHPOnlyWhenSheHasSome)
{
    CQueen* queen = makeQueen();
    queen->m_bRemoved = true;
    queen->Reset();
    EXPECT_EQ(queen->GetHP(), 0);
    EXPECT_FALSE(queen->m_bRemoved) << "back in play, to be activated again";
    // Any HP, here 10 of 100, is refilled by Reset; at 0 it must leave her at 0, or she would be
    // awake before the maggot's death.
    queen->SetHP(10);
    queen->Reset();
    EXPECT_EQ(queen->GetHP(), 100);
}

TEST_F(QueenTest, HerActivationKeepsHerHPAndMirrorsHerWhenFacingRight)
{
    const int facings[] = {0, 1};
    for (int flags : facings) {
        CQueen* queen = makeQueen(flags);
        // 42 is neither 0 nor her full 100, so an activation that cleared or refilled her HP would
        // show.
        queen->SetHP(42);
        queen->Activate();
        EXPECT_EQ(queen->GetHP(), 42);
        EXPECT_EQ(queen->IsFace2Right(), flags == 1);
        EXPECT_EQ(queen->m_drawFlags, flags);
        EXPECT_EQ(queen->GetCurrentState(), CQueenStateInit::GetSingletonPtr());
    }
}

TEST_F(QueenTest, OnlyHerFirstTouchOfTheGroundBouncesHerAndMakesHerFall)
{
    test::GroundContacts contacts;
    CQueen* queen = makeQueen();
    queen->Activate();
    queen->SetV(30.0f, 400.0f);

    // Only level geometry at a negative separation counts; neither of these two contacts may use
    // up the one bounce that m_bWaitGround holds ready.
    contacts.touch(*queen, -1.0f, -4.0f, false);
    EXPECT_TRUE(queen->m_bWaitGround) << "another actor's shape";
    contacts.touch(*queen, -1.0f, 0.0f);
    EXPECT_TRUE(queen->m_bWaitGround) << "separation 0";

    // The fall of 400 becomes a rise of 200 and the sideways 30 is dropped. Being 4 px deep, she
    // is lifted from 600 to 596, and the downward 2000 then makes her fall again.
    contacts.touch(*queen, -1.0f, -4.0f);
    EXPECT_FALSE(queen->m_bWaitGround);
    EXPECT_FLOAT_EQ(queen->m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(queen->m_v.Y, -200.0f);
    EXPECT_FLOAT_EQ(queen->m_a.Y, 2000.0f);
    EXPECT_FLOAT_EQ(queen->m_pos.Y, Y - 4.0f) << "out of the ground";

    queen->SetV(0.0f, 300.0f);
    contacts.touch(*queen, -1.0f, -4.0f);
    EXPECT_FLOAT_EQ(queen->m_v.Y, 300.0f) << "later contacts do nothing";
    EXPECT_FLOAT_EQ(queen->m_pos.Y, Y - 4.0f);
}

} // namespace
