/*
 * Checks the jump state: how entry chooses speed and animation, what a flight keeps while the whip
 * is used, and what landing resets. Entry tells a fall, a bounce off something that has already
 * thrown the hero, and a real jump apart by the fall flag, the ground flags and the keys. Most
 * tests therefore prepare those and change the state by hand, going back to the wait state between
 * cases. The last test runs whole steps, with the physics result set by hand.
 */
#include "ai/hero/states/CWormStateJump.h"

#include "ai/hero/states/CWormStateJumpAttack.h"
#include "ai/hero/states/CWormStateRun.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HeroJump : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        // Upward speeds are negative. Suit and bare hero get different values so that a test can
        // tell which of them was used.
        WORM_JUMP_SPEED_Y = -1000;
        WORM_BARE_JUMP_SPEED_Y = -850;
        WORM_BOUNCE_SPEED_INC_Y = -300;
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }

    // The take-off from the wait state with these keys held.
    void takeOff(std::initializer_list<int> keys)
    {
        for (int key : keys)
            press(key);
        // Entry reads the keys at once and no step runs in between, so the presses have to be
        // recorded here.
        snapshotKeys();
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    }
};

TEST_F(HeroJump, TheTransitionsAreAskedInTheirOrder)
{
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,      CWormStaticFunc::IsCanStandOnVehicle,
        CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsClimbUp,
        CWormStaticFunc::IsCanSlide,  CWormStaticFunc::IsCanHang,
        CWormStaticFunc::IsJumpAttack, CWormStaticFunc::IsLand,
        CWormStaticFunc::IsBlown,     CWormStaticFunc::IsBindHurt,
        CWormStaticFunc::IsHurt,      CWormStaticFunc::IsPutOnArmor,
        CWormStaticFunc::IsWormSpin,  CWormStaticFunc::IsTransfer};
    // Comparing the vectors fixes the order as well as the members, so moving a check within the
    // list fails here too.
    EXPECT_EQ(CWormStateJump::GetSingletonPtr()->m_checkFuncs, expected);
    EXPECT_EQ(CWormStateJump::GetSingletonPtr()->m_stateId, 2);
    EXPECT_FALSE(CWormStateJump::GetSingletonPtr()->CanCreateCheckPoint(Hero.get())) << "never in the air";
}

TEST_F(HeroJump, WalkingOffAnEdgeKeepsTheFallAndShowsWhichWay)
{
    struct Case
    {
        bool left, right;
        int anim;
    } cases[] = {{false, true, 62}, {true, false, 62}, {false, false, 6}, {true, true, 6}};
    for (const Case& c : cases) {
        Hero->ChangeState(CWormStateWait::GetSingletonPtr());
        // Letting go of the previous case's keys and recording that first makes each case start
        // with no key held.
        release(GAME_KEY_LEFT);
        release(GAME_KEY_RIGHT);
        snapshotKeys();
        if (c.left)
            press(GAME_KEY_LEFT);
        if (c.right)
            press(GAME_KEY_RIGHT);
        snapshotKeys();
        // Set only after the wait state is entered, because ending a flight there clears the
        // flags.
        Hero->SetFlag(HERO_FLAG_FALL);
        Hero->SetV(300.0f, 150.0f);
        Hero->ChangeState(CWormStateJump::GetSingletonPtr());
        EXPECT_EQ(Hero->m_curAnim, c.anim) << c.left << c.right;
        EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);
        EXPECT_FLOAT_EQ(Hero->GetV().Y, 150.0f) << "no impulse";
        EXPECT_FALSE(Hero->IsFlagSet(HERO_FLAG_RUN_JUMP));
    }
    Hero->m_bBare = true;
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    Hero->SetFlag(HERO_FLAG_FALL);
    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    // Left and right are both still held from the last case and cancel out, so the bare hero falls
    // here with no side chosen.
    EXPECT_EQ(Hero->m_curAnim, 84);
}

TEST_F(HeroJump, ATyreGivesAnImpulseOnlyWithJumpHeld)
{
    // The tyre contact has thrown the hero up already.
    Hero->m_groundFlags = 4;
    Hero->SetV(20.0f, -700.0f);
    takeOff({});
    EXPECT_FLOAT_EQ(Hero->GetV().Y, -700.0f);
    EXPECT_FALSE(Hero->m_bJumpKeyHeld);

    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    Hero->SetV(20.0f, -700.0f);
    takeOff({GAME_KEY_JUMP, GAME_KEY_RIGHT});
    EXPECT_FLOAT_EQ(Hero->GetV().X, 20.0f);
    // Jump held takes the upward speed from 700 to 1000, which is also what -700 and the -300 of
    // WORM_BOUNCE_SPEED_INC_Y add up to. The sideways speed stays.
    EXPECT_FLOAT_EQ(Hero->GetV().Y, -1000.0f);
    EXPECT_TRUE(Hero->m_bJumpKeyHeld);
    EXPECT_EQ(Hero->m_curAnim, 5) << "a bounce is no running jump";
    EXPECT_FALSE(Hero->IsFlagSet(HERO_FLAG_RUN_JUMP));
}

TEST_F(HeroJump, AJumpTakesOffByTheSuitAndTheKeys)
{
    takeOff({});
    EXPECT_EQ(Hero->m_curAnim, 5);
    EXPECT_FLOAT_EQ(Hero->GetV().Y, -1000.0f);
    // No jump key was pressed: unless the hero is falling or has been thrown, entering the state
    // is itself the jump and counts as the key being held.
    EXPECT_TRUE(Hero->m_bJumpKeyHeld);

    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    takeOff({GAME_KEY_LEFT});
    EXPECT_EQ(Hero->m_curAnim, 61);
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_RUN_JUMP));

    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    Hero->m_bBare = true;
    takeOff({GAME_KEY_LEFT});
    EXPECT_EQ(Hero->m_curAnim, 82);
    EXPECT_FLOAT_EQ(Hero->GetV().Y, -850.0f);

    // A Hurt box throws the hero itself.
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    Hero->m_bBare = false;
    Hero->m_groundFlags = 64;
    Hero->SetV(0.0f, -500.0f);
    // Set to true first, so that finding it false afterwards shows that entry cleared it.
    Hero->m_bJumpKeyHeld = true;
    takeOff({});
    EXPECT_FLOAT_EQ(Hero->GetV().Y, -500.0f);
    EXPECT_FALSE(Hero->m_bJumpKeyHeld) << "taken off from the ground";
}

TEST_F(HeroJump, TheJumpAttackKeepsTheFlightAndLandingEndsIt)
{
    Hero->SetFlag(HERO_FLAG_JUMP);
    takeOff({GAME_KEY_RIGHT});
    // Not the value a finished flight leaves behind, so it shows whether the change to the attack
    // resets the flight too early.
    Hero->m_bCanHang = false;
    Hero->ChangeState(CWormStateJumpAttack::GetSingletonPtr());
    EXPECT_TRUE(Hero->IsFlagSet(HERO_FLAG_RUN_JUMP | HERO_FLAG_JUMP));
    EXPECT_FALSE(Hero->m_bCanHang);

    Hero->ChangeState(CWormStateJump::GetSingletonPtr());
    // Zeroed so that the gravity found below must have been put back by the change to the wait
    // state.
    Hero->SetA(0.0f, 0.0f);
    Hero->ChangeState(CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_flags, 0);
    EXPECT_TRUE(Hero->m_bCanHang);
    EXPECT_FLOAT_EQ(Hero->GetA().Y, static_cast<float>(WORM_G));
}

TEST_F(HeroJump, TheHeroLandsOnlyOnceItStandsAgain)
{
    press(GAME_KEY_JUMP);
    step();
    ASSERT_EQ(state(), CWormStateJump::GetSingletonPtr());
    // Take-off has to clear this, or the landing check would end the jump in the very next frame.
    EXPECT_FALSE(Hero->m_bCanStand) << "the ground left behind";
    EXPECT_LT(Hero->m_pos.Y, 500.0f);
    step();
    EXPECT_EQ(state(), CWormStateJump::GetSingletonPtr());

    // The physics step found ground under the falling hero.
    Hero->m_bCanStand = true;
    Hero->SetV(0.0f, 300.0f);
    step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 7) << "landing";
}

} // namespace
