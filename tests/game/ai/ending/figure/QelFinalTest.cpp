/*
 * Drives the ending's figure through its states Run, Meet, Return and Steal with hand-stepped
 * frames, and checks animations, sounds, speeds and the calls that reach the level. A test either
 * starts from activation and lets the figure get there by itself, or puts it straight into the
 * state under test. The figure finds its partners, the princess and the rock, in the level's actor
 * list, so what a test loads, and in which order, decides what the figure does. Expected speeds
 * and distances come from the tuning script of the shared fixture, and one frame is 20 ms unless
 * given otherwise.
 */
#include "ai/ending/figure/CQelFinal.h"
#include "ai/ending/figure/CQelFinalStateMeet.h"
#include "ai/ending/figure/CQelFinalStateReturn.h"
#include "ai/ending/figure/CQelFinalStateRun.h"
#include "ai/ending/figure/CQelFinalStateSteal.h"

#include "game/ai/ending/EndingTestSupport.h"

#include <gtest/gtest.h>

namespace {

using Strings = std::vector<std::string>;
using vuz::core::vector2df;

class QelFinal : public test::EndingTest
{
protected:
    static constexpr int X = 1000;
    static constexpr int Y = 1000;

    CQelFinal* figure()
    {
        // Activation puts the figure in the Run state, hidden. Sounds up to here are forgotten, so
        // a test sees only those of its own frames.
        CQelFinal* qel = activeAt<CQelFinal>(X, Y);
        Played.clear();
        return qel;
    }

    // The figure's animation and heart beats after each frame in which
    // either changed, and the sounds played meanwhile, until `done`.
    template <class Done>
    Strings watch(CQelFinal* qel, Done done, int limit = 500)
    {
        // Within one frame the sounds go in before the animation, whatever order the update used.
        // The frame that makes `done` true is still recorded whole, because `done` is asked only
        // before the next one.
        Strings seen;
        int anim = qel->m_curAnim;
        int beats = qel->m_actionIndex;
        for (int i = 0; i < limit && !done(); ++i) {
            Played.clear();
            frame();
            for (const std::string& sound : Played)
                seen.push_back(sound);
            if (qel->m_curAnim != anim || qel->m_actionIndex != beats) {
                anim = qel->m_curAnim;
                beats = qel->m_actionIndex;
                // Only the heart animation carries its count: its third beat reads "105/3", while
                // 106 stays "106". Without the count the five beats would look alike.
                seen.push_back(std::to_string(anim) + (anim == CQelFinal::ANIM_HEART ? "/" + std::to_string(beats) : ""));
            }
        }
        return seen;
    }
};

TEST_F(QelFinal, ItWearsTheHerosSpriteWithTheLevelsTexturesAndStaysInPlay)
{
    CQelFinal qel;
    EXPECT_EQ(qel.GetType(), TQ_MESSAGE_TAG_QEL_FINAL);
    EXPECT_EQ(qel.m_classId, 144);
    EXPECT_FALSE(qel.HasCollision());
    const std::vector<short> fields = record(CQelFinal::CLASS_ID, X, Y);
    ASSERT_TRUE(qel.Init(fields.data()));
    EXPECT_EQ(qel.GetASpritePtr(), nullptr) << "the record only";
    EXPECT_EQ(qel.m_spawnPos, vector2df(X, Y));
    ASSERT_TRUE(qel.LoadRes());
    ASSERT_NE(qel.GetASpritePtr(), nullptr);
    // The test sprite has 111 animations, 0 to 110, and the jump must be among them.
    EXPECT_GT(qel.GetNumAnimations(), CQelFinal::ANIM_JUMP);
    qel.Activate();
    EXPECT_EQ(qel.GetCurrentState(), CQelFinalStateRun::GetSingletonPtr());
    // Neither a camera on the figure nor one 50000 px away on both axes may put it out of play.
    for (const vector2df& camera : {vector2df(X, Y), vector2df(X + 50000.0f, Y - 50000.0f)})
        EXPECT_FALSE(qel.CheckInActivate(camera.X, camera.Y));
}

TEST_F(QelFinal, ItWaitsHiddenForTwoSecondsThenRunsRightUntilTheFirstPrincessIsNear)
{
    CQelFinal* qel = figure();
    // Loaded before the near one, so it comes first in the level's list. The near one, 300 px
    // away, is already inside the 400 px meeting distance and would end the run at once if it
    // counted.
    CBeauty* far = load<CBeauty>(X + 2000, Y);
    load<CBeauty>(X + 300, Y);
    EXPECT_EQ(qel->m_curAnim, CQelFinal::ANIM_RUN);
    // 100 frames of 20 ms make exactly 2000 ms. The wait must be exceeded, so the run starts in
    // frame 101.
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(qel->m_stateTime, 2000);
    EXPECT_FALSE(qel->m_visible);
    EXPECT_EQ(qel->GetV(), vector2df(0.0f, 0.0f)) << "2000 ms is not yet over";
    EXPECT_EQ(qel->m_pos.X, X);
    frame();
    EXPECT_TRUE(qel->m_visible && qel->m_playing);
    EXPECT_EQ(qel->GetV(), vector2df(600.0f, 0.0f));
    EXPECT_EQ(qel->GetCurrentState(), CQelFinalStateRun::GetSingletonPtr()) << "the near one is not the first";

    ASSERT_TRUE(frameUntil([&] { return qel->GetCurrentState() == CQelFinalStateMeet::GetSingletonPtr(); }));
    EXPECT_LT(far->m_pos.X - qel->m_pos.X, 400.0f);
    // At 600 px/s a frame covers 12 px. The last step therefore leaves more than 388 px between
    // them, and the 13 allows one more for rounding.
    EXPECT_GT(far->m_pos.X - qel->m_pos.X, 400.0f - 13.0f) << "stopped in the frame it came near";
    EXPECT_EQ(qel->m_boundActor, far);
    EXPECT_EQ(qel->GetV(), vector2df(0.0f, 0.0f));
}

TEST_F(QelFinal, WithoutAPrincessItRunsOnForEver)
{
    CQelFinal* qel = figure();
    // 600 frames are 12 s, of which about 10 s are spent running.
    for (int i = 0; i < 600; ++i)
        frame();
    EXPECT_EQ(qel->GetCurrentState(), CQelFinalStateRun::GetSingletonPtr());
    EXPECT_EQ(qel->GetV(), vector2df(600.0f, 0.0f));
}

TEST_F(QelFinal, ItCourtsWithFiveHeartBeatsAndWaitsForTheCrownToRest)
{
    CQelFinal* qel = figure();
    // 450 px away, so only some 50 px of running bring her within 400.
    CBeauty* girl = activeAt<CBeauty>(X + 450, Y);
    ASSERT_TRUE(frameUntil([&] { return qel->GetCurrentState() == CQelFinalStateMeet::GetSingletonPtr(); }));
    EXPECT_EQ(qel->m_curAnim, CQelFinal::ANIM_GIGGLE);
    Played.clear();
    // In her waiting state she would answer the end of 106 with her kiss and go on to lose her
    // crown. Without a state she leaves the figure's sequence undisturbed.
    girl->ChangeState(nullptr);
    const Strings seen = watch(qel, [&] { return qel->m_curAnim == CQelFinal::ANIM_SHINE && qel->HasEnded(); });
    // 106 starts with the count back at 0.
    const Strings expected = {"SFX/LASSIE", "104",   "SFX/HEART2", "105/1",      "SFX/HEART2", "105/2", "SFX/HEART2",
                              "SFX/GIGGLE", "105/3", "SFX/HEART2", "105/4",      "SFX/HEART2", "105/5", "SFX/SHINE",
                              "106"};
    EXPECT_EQ(seen, expected);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(qel->m_curAnim, CQelFinal::ANIM_SHINE) << "then it waits";
    EXPECT_EQ(qel->GetCurrentState(), CQelFinalStateMeet::GetSingletonPtr()) << "until the crown rests";

    // The drop comes first, since it starts the crown's bounces afresh. The fields set after it
    // fake the last landing: 0.0625 is the bounce factor at which the crown comes to rest.
    girl->DropCrown();
    girl->m_pCrown->m_bounce = 0.0625f;
    girl->m_pCrown->m_bOnGround = true;
    frame(0);
    EXPECT_EQ(qel->GetCurrentState(), CQelFinalStateReturn::GetSingletonPtr());
    EXPECT_EQ(girl->m_pCrown->m_curAnim, CBeauty::ANIM_CROWN_REST);
}

TEST_F(QelFinal, ItTurnsAwayWalksOffLeftAndStartsTheCreditsOnceAtTheCamerasLeftSide)
{
    CQelFinal* qel = figure();
    Level.Centre.X = 1500.0f;
    // The skipped Run state would have shown the figure after its wait.
    qel->Show(true);
    qel->ChangeState(CQelFinalStateReturn::GetSingletonPtr());
    EXPECT_EQ(qel->m_curAnim, CQelFinal::ANIM_TURN);
    const Strings seen = watch(qel, [&] { return qel->m_curAnim == CQelFinal::ANIM_WALK; });
    EXPECT_EQ(seen, (Strings{"SFX/SPLOCH", "108", "102"}));
    EXPECT_EQ(qel->GetV(), vector2df(-300.0f, 0.0f));
    EXPECT_EQ(qel->GetA(), vector2df(0.0f, 0.0f));
    EXPECT_FALSE(qel->HasEnded()) << "walking looping";

    ASSERT_TRUE(frameUntil([&] { return Level.CreditsStarted > 0; }));
    // The line is 800 px left of the camera's centre, here at 700. Walking at 300 px/s covers 6 px
    // a frame, so the figure stops between 694 and 700.
    EXPECT_LT(qel->m_pos.X, 1500.0f - 800.0f);
    EXPECT_GE(qel->m_pos.X, 1500.0f - 800.0f - 6.0f) << "in the frame after it passed the line";
    EXPECT_EQ(qel->GetV(), vector2df(0.0f, 0.0f));
    const float x = qel->m_pos.X;
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_EQ(Level.CreditsStarted, 1);
    EXPECT_EQ(qel->m_pos.X, x) << "it stands until the rock is in the water";
    EXPECT_EQ(qel->GetCurrentState(), CQelFinalStateReturn::GetSingletonPtr());
}

TEST_F(QelFinal, ARockAlreadyInTheWaterSendsItToStealBeforeTheCredits)
{
    CQelFinal* qel = figure();
    CRock* rock = load<CRock>(3000, Y);
    // One pass, played out at once: to the figure the splash is over before its first update in
    // Return.
    rock->SetAnimation(CRock::ANIM_SPLASH, 1, true);
    playOut(*rock);
    qel->ChangeState(CQelFinalStateReturn::GetSingletonPtr());
    // A single frame is enough, so the rock is looked at without waiting for the turn or the walk
    // to finish.
    frame();
    EXPECT_EQ(qel->GetCurrentState(), CQelFinalStateSteal::GetSingletonPtr());
    EXPECT_EQ(Level.CreditsStarted, 0);
}

TEST_F(QelFinal, TwoSecondsAfterTheSplashItTakesTheCrownBesideItsSpawnPointJumpsAndEndsTheLevelOnce)
{
    CQelFinal* qel = figure();
    qel->Show(true);
    // Well away from the spawn point, so that the later move to 1000 + 75 = 1075 can only have
    // been reckoned from the spawn point and not from here.
    qel->SetPosition(200.0f, 700.0f, 0.0f);
    qel->ChangeState(CQelFinalStateSteal::GetSingletonPtr());
    for (int i = 0; i < 100; ++i)
        frame();
    EXPECT_TRUE(qel->m_bStealPending) << "2000 ms is not yet over";
    EXPECT_EQ(qel->m_pos.X, 200.0f);
    frame();
    EXPECT_FALSE(qel->m_bStealPending);
    EXPECT_EQ(qel->m_pos.X, X + 75.0f);
    EXPECT_EQ(qel->m_pos.Y, Y);
    EXPECT_EQ(qel->m_curAnim, CQelFinal::ANIM_TAKE_CROWN);
    Played.clear();
    // Taking the crown began in the frame before, so the jump, 110, is the only change left to
    // record.
    const Strings seen = watch(qel, [&] { return !qel->m_visible; });
    EXPECT_EQ(seen, (Strings{"SFX/WORMHOP", "110"}));
    ASSERT_EQ(Level.Ends.size(), 1u);
    EXPECT_EQ(Level.Ends[0].nextLevel, -1);
    EXPECT_EQ(Level.Ends[0].endType, -1);
    EXPECT_FALSE(Level.Ends[0].save);
    EXPECT_FALSE(qel->m_playing);
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(Level.Ends.size(), 1u) << "once";
}

TEST_F(QelFinal, ItsStatesRunOnlyOnTheFigure)
{
    test::TaggedActor dog(TQ_MESSAGE_TAG_DOG);
    // A death test runs its statement in a child process, so the fixture survives. The pattern is
    // the text of the failed assertion, in which GCC and Clang spell NULL as __null.
    EXPECT_DEATH(CQelFinalStateRun::GetSingletonPtr()->Enter(&dog), "qel != __null");
    EXPECT_DEATH(CQelFinal::CastPointer(nullptr), "qel != __null");
}

} // namespace
