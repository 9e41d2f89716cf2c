/*
 * Follows a rat from its cage through showing itself, running out, falling, running on and
 * standing, counted in frames of 20 ms. The phase and its elapsed time are kept in the rat, while
 * the state objects are singletons shared by all rats. A phase's time is up only in the frame
 * after its last full one, so 1000 ms take 51 frames and 300 ms take 16. The fall has no time
 * limit and ends by a ground contact, which the tests supply by hand.
 */
#include "ai/underwater/rat/CRatComeOut.h"
#include "ai/underwater/rat/CRatDrivenByWorm.h"
#include "ai/underwater/rat/CRatFromCage.h"
#include "ai/underwater/rat/CRatFromCageWait.h"

#include "game/ai/underwater/rat/RatTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using vuz::core::vector2df;

const char* const CAGE_RAT_SPRITE = "data/2d/lv_underwater/cage_rat.bsprite";

// Running and appearing, two looping steps each.
contentgen::SpriteData cageRatSprite()
{
    // Both animations show the same frame, so the tests can tell them apart only by m_curAnim.
    contentgen::SpriteData s;
    s.Images = {{"cage_rat.bmp", 128, 64}};
    s.Modules = {test::spriteModule(0, 80, 40)};
    s.Frames = {test::boxFrame(0, {-40, -40, 40, 0})};
    contentgen::fitFrameBox(s, 0);
    s.Anims = {test::twoStepAnim(0), test::twoStepAnim(0)};
    return s;
}

// Made and loaded as a level that wants one would: no record, its own
// sprite, activated at its cage.
class RatFromCage : public test::RatTest
{
protected:
    void SetUp() override
    {
        test::RatTest::SetUp();
        writeClassSprite(CAGE_RAT_SPRITE, cageRatSprite());
    }

    void TearDown() override
    {
        // The rats are destroyed first, while the keyboard, sounds and level of the base fixture
        // still exist.
        CageRats.clear();
        test::RatTest::TearDown();
    }

    CRatFromCage& comingOut(float x = X)
    {
        // The vector holds pointers, so a reference to an earlier rat stays valid when another is
        // added, as the test with two rats needs.
        CageRats.emplace_back(new CRatFromCage());
        CRatFromCage& rat = *CageRats.back();
        EXPECT_TRUE(rat.Load(CAGE_RAT_SPRITE, true));
        // Set before Activate(), which starts the rat from this position.
        rat.m_spawnPos = vector2df(x, Y);
        rat.Activate();
        return rat;
    }

    std::vector<std::unique_ptr<CRatFromCage>> CageRats;
};

TEST_F(RatFromCage, ItShowsItselfASecondRunsOutFallsRunsOnAndStandsForGood)
{
    CRatFromCage& rat = comingOut();
    EXPECT_EQ(rat.GetType(), TQ_MESSAGE_TAG_HERCULES);
    EXPECT_TRUE(rat.HasCollision());
    EXPECT_EQ(rat.GetCurrentState(), CRatComeOut::GetSingletonPtr());
    EXPECT_EQ(rat.m_curAnim, CRatFromCage::ANIM_APPEAR);
    EXPECT_TRUE(rat.IsFace2Right());

    // Shown for 1000 ms where it came out.
    for (int i = 0; i < 50; ++i)
        frame(rat);
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_APPEAR);
    EXPECT_EQ(rat.m_pos.X, X);
    frame(rat);
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_RUN_OUT);
    EXPECT_EQ(rat.m_curAnim, CRatFromCage::ANIM_RUN);
    EXPECT_EQ(rat.m_v, vector2df(-500.0f, 0.0f));

    // Runs 300 ms level at 500 px/s to the left, then drops.
    const float runStart = rat.m_pos.X;
    // 15 frames are 300 ms, and at 500 px/s that makes 150 px. The time is not yet exceeded, so
    // the phase changes in the 16th frame.
    for (int i = 0; i < 15; ++i)
        frame(rat);
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_RUN_OUT);
    EXPECT_FLOAT_EQ(rat.m_pos.X, runStart - 150.0f);
    EXPECT_EQ(rat.m_pos.Y, Y);
    frame(rat);
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_FALL);
    EXPECT_EQ(rat.m_a, vector2df(0.0f, 2000.0f));

    // Never landing, it falls running left for good.
    for (int i = 0; i < 100; ++i)
        frame(rat);
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_FALL);
    EXPECT_GT(rat.m_pos.Y, Y + 100.0f);
    EXPECT_EQ(rat.m_v.X, -500.0f);

    // Landing: another actor's shape and a ceiling are no ground.
    touch(rat, -1.0f, false);
    touch(rat, 1.0f);
    frame(rat);
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_FALL);
    const float landedY = rat.m_pos.Y;
    // The contact only sets the flag at once; the phase moves on in the next update, which also
    // clears the flag and stops the watch for ground.
    land(rat);
    EXPECT_TRUE(rat.m_bOnGround);
    EXPECT_EQ(rat.m_pos.Y, landedY) << "not pushed out, only noted";
    frame(rat);
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_RUN_ON);
    EXPECT_EQ(rat.m_v, vector2df(-500.0f, 0.0f));
    EXPECT_EQ(rat.m_a, vector2df(0.0f, 0.0f));
    EXPECT_FALSE(rat.m_bOnGround);
    EXPECT_FALSE(rat.m_bCheckGround);
    land(rat);
    EXPECT_FALSE(rat.m_bOnGround) << "no longer watched";

    // Runs on 300 ms, then stands from the next frame.
    for (int i = 0; i < 15; ++i)
        frame(rat);
    EXPECT_EQ(rat.GetCurrentState(), CRatComeOut::GetSingletonPtr());
    EXPECT_EQ(rat.m_pos.Y, landedY);
    // The 16th frame only marks the coming out as done. The change of state follows in the 17th,
    // which takes the mark back so that it cannot end a later run.
    frame(rat);
    EXPECT_TRUE(rat.m_bComeOutDone);
    frame(rat);
    EXPECT_EQ(rat.GetCurrentState(), CRatFromCageWait::GetSingletonPtr());
    EXPECT_FALSE(rat.m_bComeOutDone);
    EXPECT_EQ(rat.m_v, vector2df(0.0f, 0.0f));
    EXPECT_EQ(rat.m_curAnim, CRatFromCage::ANIM_APPEAR);
    const float standX = rat.m_pos.X;
    for (int i = 0; i < 100; ++i)
        frame(rat);
    EXPECT_EQ(rat.GetCurrentState(), CRatFromCageWait::GetSingletonPtr());
    EXPECT_EQ(rat.m_pos.X, standX);
}

TEST_F(RatFromCage, TwoRatsComingOutKeepTheirOwnPhases)
{
    CRatFromCage& first = comingOut();
    for (int i = 0; i < 51; ++i)
        frame(first);
    ASSERT_EQ(first.m_comeOutPhase, CRatFromCage::PHASE_RUN_OUT);

    CRatFromCage& second = comingOut(X + 500.0f);
    EXPECT_EQ(second.m_comeOutPhase, CRatFromCage::PHASE_APPEAR);
    EXPECT_EQ(first.m_comeOutPhase, CRatFromCage::PHASE_RUN_OUT) << "the second's start leaves the first's alone";
    // The first rat uses up its 300 ms run in these 16 frames and drops, while the second has
    // spent 320 of its 1000 ms. A phase kept in the shared state object would make the two agree.
    for (int i = 0; i < 16; ++i) {
        frame(first);
        frame(second);
    }
    EXPECT_EQ(first.m_comeOutPhase, CRatFromCage::PHASE_FALL);
    EXPECT_EQ(second.m_comeOutPhase, CRatFromCage::PHASE_APPEAR);
}

TEST_F(RatFromCage, ARestartComesOutAgainAndTheRunningStateRunsLeftForGood)
{
    CRatFromCage& rat = comingOut();
    // The fall begins in frame 51 + 16 = 67, so after 70 the rat is in the air when it is
    // restarted.
    for (int i = 0; i < 70; ++i)
        frame(rat);
    ASSERT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_FALL);
    rat.ResetActorState();
    EXPECT_TRUE(rat.m_bActive);
    EXPECT_EQ(rat.GetCurrentState(), CRatComeOut::GetSingletonPtr());
    EXPECT_EQ(rat.m_comeOutPhase, CRatFromCage::PHASE_APPEAR);
    EXPECT_EQ(rat.m_elapsed, 0u);
    EXPECT_EQ(rat.m_curAnim, CRatFromCage::ANIM_APPEAR);

    rat.ChangeState(CRatDrivenByWorm::GetSingletonPtr());
    EXPECT_EQ(rat.m_v, vector2df(-500.0f, 0.0f));
    EXPECT_EQ(rat.m_curAnim, CRatFromCage::ANIM_RUN);
    // With no acceleration the rat keeps the speed the state gave it: 100 frames are 2 s, and at
    // 500 px/s that is 1000 px to the left.
    rat.SetA(0.0f, 0.0f);
    const float x = rat.m_pos.X;
    for (int i = 0; i < 100; ++i)
        frame(rat);
    EXPECT_EQ(rat.GetCurrentState(), CRatDrivenByWorm::GetSingletonPtr());
    EXPECT_FLOAT_EQ(rat.m_pos.X, x - 1000.0f);
}

} // namespace
