/*
 * Checks how the rat takes a rider and how the ride ends, with actors placed by hand and the rat
 * updated one frame at a time. The rat posts an offer to a hero falling onto its saddle; the
 * answer is put in its mailbox by board() and acted on over its next two updates. Results are read
 * from the rat's stage, state and animation, and from the messages, sounds and pad modes the test
 * doubles record. Those records pile up within a test, so a loop has to clear them or use a fresh
 * hero.
 */
#include "ai/underwater/rat/CBigMouse.h"
#include "ai/underwater/rat/CBigMouseStateMove.h"
#include "ai/underwater/rat/CBigMouseStateWait.h"
#include "common/input/Keyboard.h"

#include "game/ai/underwater/rat/RatTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::MechanismHero;

using Modes = std::vector<int>;

class BigMouseRide : public test::RatTest
{
protected:
    // A hero whose feet are `above` px over the rat's position, over its
    // saddle, moving down at `vy`.
    MechanismHero& heroOver(CBigMouse& rat, float above, float vy, float dx = 0.0f)
    {
        // Y grows downwards, so the height is subtracted: 60 px above puts his feet at the rat's Y
        // - 60.
        MechanismHero& hero = addHero(rat.m_pos.X + dx, rat.m_pos.Y - above);
        hero.SetV(0.0f, vy);
        return hero;
    }
};

TEST_F(BigMouseRide, OnlyAHeroFallingOntoTheSaddleFromMoreThan30PxAboveIsOfferedTheRide)
{
    // The height limit is strict: 31 px gets an offer, 30 px does not. At 30 px the hero's 40 px
    // tall box still spans 30 to 70 px above the rat and meets the saddle's 50 to 140, so it is
    // the height alone that refuses him.
    const struct
    {
        const char* name;
        float above;
        float vy;
        float dx;
        bool offered;
    } cases[] = {
        {"falling from above", 60.0f, 200.0f, 0.0f, true},
        {"just over 30 px above", 31.0f, 200.0f, 0.0f, true},
        {"30 px above", 30.0f, 200.0f, 0.0f, false},
        {"standing on it", 60.0f, 0.0f, 0.0f, false},
        {"rising", 60.0f, -200.0f, 0.0f, false},
        {"beside the saddle", 60.0f, 200.0f, 300.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a hero of an earlier case would still be in the level when the next rat
        // looks for a rider.
        Level.Heroes.clear();
        Level.Alive.clear();
        CBigMouse& rat = waiting();
        MechanismHero& hero = heroOver(rat, c.above, c.vy, c.dx);
        // A frame of 0 ms runs one update without moving the clock, so the case's height is judged
        // as it was set.
        frame(rat, 0);
        const std::vector<TQ_MESSAGE_PACK> offers = posted(hero, CBigMouse::SUB_OFFER);
        ASSERT_EQ(offers.size(), c.offered ? 1u : 0u);
        if (c.offered) {
            EXPECT_EQ(offers[0].sender, static_cast<CActor*>(&rat));
        }
        EXPECT_TRUE(rat.IsAvaliable()) << "an offer is no rider";
    }
}

TEST_F(BigMouseRide, BehindItsDoorOrWalkingOutItOffersNothing)
{
    CBigMouse& rat = behindDoor();
    MechanismHero& hero = heroOver(rat, 60.0f, 200.0f);
    frame(rat, 0);
    rat.ActivateByTrigger();
    frameWhile(rat, [&rat] { return rat.m_stage != CBigMouse::STAGE_WALK_OUT; });
    // He is set over the rat's present position, as it may have moved since the first frame. His
    // messages are read once at the end, which covers both the closed door and the walk.
    test::LevelHeroes::Move(hero, rat.m_pos.X, rat.m_pos.Y - 60.0f);
    frame(rat, 0);
    EXPECT_TRUE(hero.Messages.empty());
}

TEST_F(BigMouseRide, AHerosAnswerMakesHimTheRiderAndTheRatRunsWithHim)
{
    // He stands thousands of pixels from the rat, so he gets no offer: the answer alone makes him
    // the rider.
    MechanismHero& hero = addHero(0.0f, 0.0f);
    CBigMouse& rat = waiting();
    ASSERT_TRUE(rat.IsAvaliable());
    board(rat, &hero);
    EXPECT_FALSE(rat.IsAvaliable()) << "an answer waiting in its mailbox";

    // The first update reads the mailbox, binds the hero and sets the stage; the change to the
    // moving state, with its animation, pad mode and speed, comes in the second.
    frame(rat, 0);
    EXPECT_TRUE(rat.m_bRidden);
    EXPECT_EQ(rat.m_boundActor, &hero);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN);
    EXPECT_EQ(played("SFX/WOAHNELI"), 1u);
    EXPECT_FALSE(rat.IsAvaliable());

    frame(rat, 0);
    EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateMove::GetSingletonPtr());
    EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_RIDE);
    EXPECT_EQ(Level.PadModes, Modes{CBigMouse::PAD_MODE_RIDE});
    EXPECT_FLOAT_EQ(rat.m_v.X, -test::MOVE_SPEED);
    EXPECT_TRUE(rat.CheckInActivate(X + 10000.0f, Y)) << "ridden, it leaves play out of view";
}

TEST_F(BigMouseRide, AnAnswerThatNamesNoHeroGivesNoRider)
{
    CBigMouse& rat = waiting();
    board(rat, nullptr);
    // Two updates, as many as a real boarding needs to reach the run, so a late start would show
    // too.
    frame(rat, 0);
    frame(rat, 0);
    EXPECT_FALSE(rat.m_bRidden);
    EXPECT_EQ(rat.m_boundActor, nullptr);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_WAIT_RIDER);
    EXPECT_EQ(rat.GetCurrentState(), CBigMouseStateWait::GetSingletonPtr());
    EXPECT_TRUE(rat.IsAvaliable());
    EXPECT_EQ(played("SFX/WOAHNELI"), 0u);
}

TEST_F(BigMouseRide, TheRidersActionKeysBiteAndABiteIsNotRestartedWithinItsFirstSixSteps)
{
    for (int key : {GAME_KEY_JUMP, GAME_KEY_WHIP, GAME_KEY_SHOOT}) {
        SCOPED_TRACE(key);
        MechanismHero& hero = addHero(0.0f, 0.0f);
        CBigMouse& rat = ridden(hero);
        tap(rat, key);
        EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_BITE);
        EXPECT_EQ(played("SFX/BONEBITE"), 1u);
    }

    MechanismHero& hero = addHero(0.0f, 0.0f);
    CBigMouse& rat = ridden(hero);
    tap(rat, GAME_KEY_LEFT);
    EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_RIDE) << "steering keys do not bite";

    // Pressed again at each of steps 0 to 5, the bite goes on.
    tap(rat, GAME_KEY_WHIP);
    // Drops the sound of the bite just begun, so that the count of 0 below proves that none of the
    // six presses started another.
    Played.clear();
    for (int step = 0; step <= CBigMouse::BITE_LAST_REFUSING_STEP; ++step) {
        // Steps of 10 ms, half the usual frame, keep the loop from running past the wanted step.
        // The tap then runs a 20 ms frame of its own, which may advance the animation, hence "at
        // least" in the check.
        frameWhile(rat, [&rat, step] { return rat.m_curAFrame < step; }, 100, 10);
        ASSERT_EQ(rat.m_curAFrame, step);
        tap(rat, GAME_KEY_JUMP);
        EXPECT_GE(rat.m_curAFrame, step) << "not restarted";
    }
    EXPECT_EQ(played("SFX/BONEBITE"), 0u);

    // From step 6 a press starts it anew.
    frameWhile(rat, [&rat] { return rat.m_curAFrame <= CBigMouse::BITE_LAST_REFUSING_STEP; }, 100, 10);
    ASSERT_EQ(rat.m_curAnim, CBigMouse::ANIM_BITE);
    tap(rat, GAME_KEY_SHOOT);
    EXPECT_EQ(rat.m_curAFrame, 0);
    EXPECT_EQ(played("SFX/BONEBITE"), 1u);

    // A bite that ends gives way to the run.
    frameWhile(rat, [&rat] { return rat.m_curAnim == CBigMouse::ANIM_BITE; }, 200, 10);
    EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_RIDE);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN);
}

TEST_F(BigMouseRide, TheRideEndsAtItsLengthAndTheRatTurnsAndRunsOff)
{
    const struct
    {
        short leftEnd;
        float length;
    } cases[] = {{0, 4500.0f}, {1000, 1000.0f}, {-1, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.leftEnd);
        MechanismHero& hero = addHero(0.0f, 0.0f);
        CBigMouse& rat = waiting(c.leftEnd);
        board(rat, &hero);
        frame(rat, 0);
        ASSERT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN);
        if (c.leftEnd >= 0) {
            // Puts the rat 2 px short of the end. With a length of 4500 that is x = 1502; at 400
            // px/s the 10 ms frame takes it to 1498, 2 px past, and the next update ends the ride.
            // A recorded end of 0 thus stands for 4500 px, while 1000 is taken as it is.
            rat.SetPosition(X - c.length + 2.0f, Y, 0.0f);
            frame(rat, 0);
            EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN) << "not yet past its length";
            // A frame of 10 ms runs 4 px.
            frame(rat, 10);
        }
        // An absent length ends the ride in its first frame: the rat is
        // already left of its anchor + 1.
        frame(rat, 0);
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RUN_OFF);
        EXPECT_FALSE(rat.m_bRidden);
        EXPECT_EQ(posted(hero, CBigMouse::SUB_RIDE_END).size(), 1u);
        EXPECT_EQ(Level.PadModes, (Modes{CBigMouse::PAD_MODE_RIDE, CBigMouse::PAD_MODE_NORMAL}));
        Level.PadModes.clear();
        // The flag is false while the speed is positive, that is to the right, so it must not be
        // read as the direction of the run.
        EXPECT_FALSE(rat.IsFace2Right()) << "turned round";
        EXPECT_FLOAT_EQ(rat.m_v.X, test::LEAVING_SPEED);
        EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_WALK);

        // Running off, the rider is told nothing more.
        frame(rat);
        EXPECT_EQ(posted(hero, CBigMouse::SUB_RIDE_END).size(), 1u);
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RUN_OFF);
        EXPECT_TRUE(rat.CheckInActivate(X + 10000.0f, Y));
    }
}

} // namespace
