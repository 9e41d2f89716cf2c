/*
 * Checks running: the speed and facing that the held keys give, stopping, the effect of an
 * electric fan, and the dust at the feet. Whole steps are used where keys should lead to movement.
 * Single checks and Update are called directly where a step would change the state or the fields
 * just prepared. A fan makes itself known by a message in the hero's pool, and its angle then
 * decides between holding the hero back and blowing it away.
 */
#include "ai/hero/states/CWormStateRun.h"

#include "ai/framework/IWindFan.h"
#include "ai/hero/states/CWormStateBlown.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// An electric fan blowing at an angle (radians, 0 up, pi/2 to the right).
class FanDouble : public test::PostingActor, public IWindFan
{
public:
    // Has the same tag as the plain posting actor used later. The difference is IWindFan, which is
    // what gives the wind a direction.
    explicit FanDouble(float angle) : PostingActor(TQ_MESSAGE_TAG_ELECT_FAN), Angle(angle) {}
    float GetWindStrength() const override { return 0.0f; }
    float GetWindAngle() const override { return Angle; }
    float Angle;
};

class HeroRun : public test::HeroStateTest
{
protected:
    void SetUp() override
    {
        HeroStateTest::SetUp();
        // Two different speeds, so that 400 can only come from the suit and 250 only from the bare
        // hero.
        WORM_RUN_SPEED = 400;
        WORM_BARE_MOVE_SPEED = 250;
        step();
        ASSERT_EQ(state(), CWormStateWait::GetSingletonPtr());
    }
};

TEST_F(HeroRun, TheTransitionsAreAskedInTheirOrder)
{
    const std::vector<StateCheckFunc> expected = {
        CWormStaticFunc::IsDead,      CWormStaticFunc::IsTransfer,  CWormStaticFunc::IsBindHurt,
        CWormStaticFunc::IsHurt,      CWormStaticFunc::IsCanSlide,  CWormStaticFunc::IsShoot,
        CWormStaticFunc::IsWhip,      CWormStaticFunc::IsJump,      CWormStaticFunc::IsClimbUp,
        CWormStateRun::IsWait,        CWormStaticFunc::IsFall,      CWormStateRun::IsBlown,
        CWormStaticFunc::IsExitLevel, CWormStaticFunc::IsCanStandOnVehicle,
        CWormStaticFunc::IsCaptureByWoffel, CWormStaticFunc::IsWormSpin};
    EXPECT_EQ(CWormStateRun::GetSingletonPtr()->m_checkFuncs, expected);
    EXPECT_EQ(CWormStateRun::GetSingletonPtr()->m_stateId, 3);
    EXPECT_TRUE(CWormStateRun::GetSingletonPtr()->CanCreateCheckPoint(Hero.get()));
}

TEST_F(HeroRun, LeftAndRightHeldTogetherRunRight)
{
    press(GAME_KEY_LEFT);
    step();
    ASSERT_EQ(state(), CWormStateRun::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 1);
    EXPECT_FALSE(Hero->IsFace2Right());
    // The step that leaves the wait state already sets the running speed; no frame is lost in
    // between.
    EXPECT_FLOAT_EQ(Hero->GetV().X, -400.0f);

    press(GAME_KEY_RIGHT);
    step();
    EXPECT_EQ(state(), CWormStateRun::GetSingletonPtr());
    // Left is still held here, so right wins over it. The shoot state decides the same clash the
    // other way.
    EXPECT_TRUE(Hero->IsFace2Right());
    EXPECT_FLOAT_EQ(Hero->GetV().X, 400.0f);
    const float x = Hero->m_pos.X;
    step();
    // With frames of 20 ms this is 400 * 0.02 = 8 px.
    EXPECT_FLOAT_EQ(Hero->m_pos.X, x + 400.0f * FRAME_MS / 1000.0f);
}

TEST_F(HeroRun, LettingGoStopsAtOnceAndWaitsInTheNextFrame)
{
    Hero->m_bBare = true;
    press(GAME_KEY_RIGHT);
    step();
    ASSERT_EQ(state(), CWormStateRun::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 80);
    EXPECT_FLOAT_EQ(Hero->GetV().X, 250.0f);

    release(GAME_KEY_RIGHT);
    step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr()) << "standing with no key held";

    // Without ground under it the hero runs on until it falls.
    Hero->ChangeState(CWormStateRun::GetSingletonPtr());
    // No key is held now either, so the missing ground alone keeps the check from answering.
    Hero->m_bCanStand = false;
    EXPECT_EQ(CWormStateRun::IsWait(machine()), nullptr);
}

TEST_F(HeroRun, AFanAgainstTheHeroHoldsItAndOneAlongItBlowsItAway)
{
    press(GAME_KEY_RIGHT);
    step();
    ASSERT_EQ(state(), CWormStateRun::GetSingletonPtr());
    // With 0 up and pi / 2 right, the sideways part of the wind is sin(angle) and the upward part
    // cos(angle). The first fan's -pi / 2 - 0.5 gives about -0.88 and -0.48, left and down; the
    // second fan's 0.3 gives about 0.30 and 0.96, right and up.
    const float pi = 3.14159265f;
    // Blowing left and a little down: against the hero, and no blow along it.
    FanDouble against(-pi / 2.0f - 0.5f);
    for (int frame = 0; frame < 3; ++frame) {
        against.post(*Hero, 1);
        step();
        EXPECT_EQ(state(), CWormStateRun::GetSingletonPtr());
        // Right is held all the time, so without the wind this would be 400.
        EXPECT_FLOAT_EQ(Hero->GetV().X, 0.0f);
    }
    // Blowing up and to the right, with the hero facing right.
    FanDouble along(0.3f);
    along.post(*Hero, 1);
    EXPECT_EQ(CWormStateRun::IsBlown(machine()), CWormStateBlown::GetSingletonPtr());
    // The message is still in the pool and only the facing changes, so the answer depends on wind
    // and facing agreeing.
    Hero->SetFace2(false);
    EXPECT_EQ(CWormStateRun::IsBlown(machine()), nullptr);
    // Takes the fan's message away before the step, which would otherwise find the hero facing
    // along the wind again and blow it off.
    Hero->m_msgPool->CleanMsgPool();
    Hero->SetFace2(true);
    step();
    EXPECT_FLOAT_EQ(Hero->GetV().X, 400.0f) << "out of the stream";

    // A wind message from something that is no fan tells no direction.
    test::PostingActor impostor(TQ_MESSAGE_TAG_ELECT_FAN);
    impostor.post(*Hero, 1);
    EXPECT_EQ(CWormStateRun::IsBlown(machine()), nullptr);
    step();
    EXPECT_EQ(state(), CWormStateRun::GetSingletonPtr());
    EXPECT_FLOAT_EQ(Hero->GetV().X, 400.0f);
}

TEST_F(HeroRun, ARunningHeroRaisesDustOnlyOnGround)
{
    press(GAME_KEY_RIGHT);
    step();
    ASSERT_EQ(state(), CWormStateRun::GetSingletonPtr());
    // The foot touches the ground on steps 3 and 10 of the run.
    Hero->m_curAFrame = 3;
    Hero->m_groundFlags = 16;
    // Called directly because a whole step could move the animation on and replace the ground
    // flags set above.
    CWormStateRun::GetSingletonPtr()->Update(machine());
    EXPECT_TRUE(Level.plays(CEffect::TQ_EFFECT_DUST).empty());
    Hero->m_curAFrame = 10;
    Hero->m_groundFlags = 2;
    Level.Effects.Push(CEffect::TQ_EFFECT_DUST);
    CWormStateRun::GetSingletonPtr()->Update(machine());
    ASSERT_EQ(Level.plays(CEffect::TQ_EFFECT_DUST).size(), 1u);
    EXPECT_EQ(Level.plays(CEffect::TQ_EFFECT_DUST)[0].flags, 1) << "facing right";
}

} // namespace
