/*
 * Checks how a hero leaves its init state. It waits at once when no arrival is due, waits later
 * when an arrival animation has to play first, goes through the transfer when a start position is
 * stored, and flies in a falling level. The tests put fields on the hero or the level, enter the
 * state again where entry reads them, then step frames and look at the state reached.
 */
#include "ai/hero/states/CWormStateInit.h"

#include "ai/hero/states/CQelFallStateFly.h"
#include "ai/hero/states/CWormStateTransfer.h"
#include "ai/hero/states/CWormStateWait.h"
#include "ai/hero/states/CWormStaticFunc.h"

#include "game/ai/hero/HeroStateTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class HeroInit : public test::HeroStateTest
{
};

TEST_F(HeroInit, AFreshHeroStartsWaitingAtOnce)
{
    EXPECT_EQ(CWormStateInit::GetSingletonPtr()->m_stateId, 0);
    // In the init state the hero can neither be hurt nor collide; both come on in the same step
    // that reaches waiting.
    EXPECT_FALSE(Hero->m_bHurtable);
    EXPECT_FALSE(Hero->m_bCollide);
    step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_TRUE(Hero->m_bHurtable);
    EXPECT_TRUE(Hero->m_bCollide);
}

TEST_F(HeroInit, AHeroBornAgainStaysStillUntilItsArrivalHasPlayed)
{
    // Reborn: out of play, given its arrival, and activated again.
    step();
    // Entry starts this animation, so it has to be set before ChangeState. It is back at -1 once
    // the hero waits.
    Hero->m_initAnim = 9;
    Hero->m_bindReleaseTime = 5000.0f;
    Hero->ChangeState(CWormStateInit::GetSingletonPtr());
    EXPECT_EQ(Hero->m_curAnim, 9);
    EXPECT_FLOAT_EQ(Hero->m_bindReleaseTime, 0.0f);
    // Enough speed for 4 px right and 6 px down in a 20 ms frame, so a hero that stays put shows
    // the state ignoring it.
    Hero->SetV(200.0f, 300.0f);
    const vuz::core::vector3df at = Hero->m_pos;

    // Two ticks of about 47 ms: five frames of 20 ms, then the check.
    int frames = 0;
    while (state() == CWormStateInit::GetSingletonPtr() && frames < 20) {
        EXPECT_TRUE(Hero->Drag(900.0f, 100.0f)) << "asked, and refused";
        EXPECT_FLOAT_EQ(Hero->m_pos.X, at.X) << "neither moved nor dragged";
        EXPECT_FLOAT_EQ(Hero->m_pos.Y, at.Y);
        step();
        ++frames;
    }
    EXPECT_EQ(frames, 6);
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr());
    EXPECT_EQ(Hero->m_initAnim, -1);
}

TEST_F(HeroInit, AHeroAtAStoredStartPositionArrivesThroughTheTransfer)
{
    const std::vector<StateCheckFunc> expected = {CWormStaticFunc::InitToTransfer, CWormStateInit::InitToWait};
    EXPECT_EQ(CWormStateInit::GetSingletonPtr()->m_checkFuncs, expected);
    EXPECT_FLOAT_EQ(Hero->GetA().Y, static_cast<float>(WORM_G));

    Hero->SetFlag(HERO_FLAG_START_POSITION);
    Hero->m_initAnim = 9;
    Hero->ChangeState(CWormStateInit::GetSingletonPtr());
    step();
    EXPECT_EQ(state(), CWormStateTransfer::GetSingletonPtr()) << "without waiting for the arrival";
    EXPECT_EQ(Hero->m_curAnim, 9) << "the transfer plays the arrival";
    for (int frame = 0; frame < 20 && state() == CWormStateTransfer::GetSingletonPtr(); ++frame)
        step();
    EXPECT_EQ(state(), CWormStateWait::GetSingletonPtr()) << "once the arrival has played";
    EXPECT_FALSE(Hero->IsFlagSet(HERO_FLAG_START_POSITION));
}

TEST_F(HeroInit, AFallingLevelStartsInTheFlyState)
{
    // Changed after the hero was created, so the step itself has to read the level type.
    Level.LevelType = LEVEL_TYPE_FALLING;
    step();
    EXPECT_EQ(state(), CQelFallStateFly::GetSingletonPtr());
}

} // namespace
