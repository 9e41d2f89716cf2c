/*
 * Drives the hero through a squat with the down key, one step at a time, and checks state,
 * animation and facing after the steps that matter. The fixture leaves him squatting with down
 * still held, so releasing at once meets the way down, while eight steps first let it play out.
 * Animations 2 and 3 are the way down and the way up; 85 and 86 are the bare hero's pair.
 */
#include "ai/hero/states/CWormStateSquat.h"

#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HeroSquat : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
        press(GAME_KEY_DOWN);
        step();
        ASSERT_EQ(state(), CWormStateSquat::GetSingletonPtr());
    }

    // Steps until the hero leaves the squat; the count of steps taken.
    int stepsUntilWaiting(int most)
    {
        int steps = 0;
        // The cap stops a squat that never ends from hanging the run.
        while (state() == CWormStateSquat::GetSingletonPtr() && steps < most) {
            step();
            ++steps;
        }
        return steps;
    }
};

TEST_F(HeroSquat, TheTransitionsAreAskedInTheirOrder)
{
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,     CWormStaticFunc::IsHurt,    CWormStaticFunc::IsBindHurt,
        CWormStaticFunc::IsJump,     CWormStateSquat::IsWait,    CWormStaticFunc::IsShoot,
        CWormStaticFunc::IsWhip,     CWormStaticFunc::IsFall,    CWormStaticFunc::IsBlown,
        CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsWormSpin};
    EXPECT_EQ(CWormStateSquat::GetSingletonPtr()->m_checkFuncs, expected);
    EXPECT_EQ(CWormStateSquat::GetSingletonPtr()->m_stateId, 6);
    EXPECT_TRUE(CWormStateSquat::GetSingletonPtr()->CanCreateCheckPoint(Hero.get()));
}

TEST_F(HeroSquat, LettingGoWhileGoingDownWaitsAtOnce)
{
    // Animation 2 is still playing, which is what allows the direct return to waiting, without
    // animation 3.
    EXPECT_EQ(Hero->m_curAnim, 2);
    EXPECT_FALSE(Hero->HasEnded());
    release(GAME_KEY_DOWN);
    step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
}

TEST_F(HeroSquat, LettingGoLaterWaitsOnlyOnceStoodUp)
{
    // Held down until the squat-down has played; it stays down.
    for (int i = 0; i < 8; ++i)
        step();
    ASSERT_TRUE(Hero->HasEnded());
    EXPECT_EQ(Hero->m_curAnim, 2);
    EXPECT_EQ(state(), CWormStateSquat::GetSingletonPtr());

    release(GAME_KEY_DOWN);
    // At 20 ms a step, four further steps cover 80 ms of the stand-up and the fifth reaches 100.
    step();
    EXPECT_EQ(state(), CWormStateSquat::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 3) << "standing up";
    // The stand-up plays for two ticks (about 94 ms) before the hero waits.
    EXPECT_EQ(stepsUntilWaiting(20), 5);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
}

TEST_F(HeroSquat, DownAgainWhileStandingUpGoesBackDownAndKeysOnlyTurn)
{
    for (int i = 0; i < 8; ++i)
        step();
    release(GAME_KEY_DOWN);
    step();
    ASSERT_EQ(Hero->m_curAnim, 3);
    press(GAME_KEY_DOWN);
    step();
    EXPECT_EQ(Hero->m_curAnim, 2);

    press(GAME_KEY_LEFT);
    step();
    EXPECT_FALSE(Hero->IsFace2Right());
    EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);
    // Left is still held, so both keys are down and the facing shows which prevails.
    press(GAME_KEY_RIGHT);
    step();
    EXPECT_TRUE(Hero->IsFace2Right()) << "right wins";
    EXPECT_EQ(state(), CWormStateSquat::GetSingletonPtr());
}

TEST_F(HeroSquat, ABareHeroUsesItsOwnSquat)
{
    Hero->m_bBare = true;
    // The fixture squatted before the flag was set, so the state is entered again to pick the bare
    // animation.
    Hero->ChangeState(CWormStateSquat::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 85);
    for (int i = 0; i < 8; ++i)
        step();
    release(GAME_KEY_DOWN);
    step();
    EXPECT_EQ(Hero->m_curAnim, 86);
    EXPECT_EQ(stepsUntilWaiting(20), 5);
}

} // namespace
