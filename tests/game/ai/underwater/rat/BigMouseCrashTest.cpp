/*
 * Runs a ridden rat into recording actors and checks who is told what. Tests put the rat in place
 * by hand and run frames of no time, so a meeting depends on the chosen positions and not on
 * speed. A balloon or a squirrel that is not slamming is handed the rider, who is told that his
 * ride has ended while the pad goes back to normal; a biting rat posts the squirrel a bite instead
 * and keeps its rider. The outcome is read from the actors' message lists, Level.PadModes and the
 * rat's stage.
 */
#include "ai/underwater/rat/CBigMouse.h"
#include "common/input/Keyboard.h"

#include "game/ai/underwater/rat/RatTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using test::MechanismHero;

using Modes = std::vector<int>;

class BigMouseCrash : public test::RatTest
{
protected:
    // Ridden by a hero, with its box about to reach x.
    CBigMouse& riddenTo(MechanismHero& hero, float x)
    {
        CBigMouse& rat = ridden(hero);
        rat.SetPosition(x, Y, 0.0f);
        return rat;
    }

    // The rider dropped there: told so once, the pad back to normal, the
    // rat running on unridden at the same speed.
    void expectDropped(CBigMouse& rat, MechanismHero& hero, size_t drops = 1)
    {
        EXPECT_EQ(test::RatTest::posted(hero, CBigMouse::SUB_RIDE_END).size(), drops);
        // Parentheses make `drops` copies of the mode, so 2 gives two entries; braces would mean a
        // list of two different values. Comparing the whole list also catches an unexpected pad
        // change.
        EXPECT_EQ(Level.PadModes, Modes(drops, CBigMouse::PAD_MODE_NORMAL));
        EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_AFTER_CRASH);
        EXPECT_FALSE(rat.m_bRidden);
        EXPECT_EQ(rat.m_curAnim, CBigMouse::ANIM_WALK);
        EXPECT_FLOAT_EQ(rat.m_v.X, -test::MOVE_SPEED);
        EXPECT_TRUE(rat.IsFace2Right());
    }

    static size_t handOvers(const test::RunIntoActor& actor)
    {
        return test::RatTest::posted(actor, CBigMouse::SUB_HAND_OVER).size();
    }
};

TEST_F(BigMouseCrash, ABalloonGetsTheRiderWhoIsDropped)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    test::RunIntoActor& balloon = addBalloon(X - 1000.0f);
    CBigMouse& rat = riddenTo(hero, X - 850.0f);
    frame(rat, 0);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN) << "not touching yet";
    EXPECT_TRUE(balloon.Messages.empty());

    rat.SetPosition(X - 1090.0f, Y, 0.0f);
    frame(rat, 0);
    // Asserted, because the next lines read Messages[0].
    ASSERT_EQ(handOvers(balloon), 1u);
    EXPECT_EQ(balloon.Messages[0].sender, static_cast<CActor*>(&rat));
    EXPECT_EQ(balloon.Messages[0].param1, 0);
    EXPECT_EQ(rat.m_boundActor, &hero) << "the balloon finds the rider through the rat";
    expectDropped(rat, hero);

    // Running on it meets nothing more, and at the end of its run it turns.
    frame(rat, 0);
    // The rat still stands where it met the balloon, so it is its stage that keeps the count at 1.
    EXPECT_EQ(handOvers(balloon), 1u);
    rat.SetPosition(X - 4501.0f, Y, 0.0f);
    frame(rat, 0);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RUN_OFF);
    // The sign changes too: it ran left at -MOVE_SPEED and now goes right.
    EXPECT_FLOAT_EQ(rat.m_v.X, test::LEAVING_SPEED);
    EXPECT_EQ(test::RatTest::posted(hero, CBigMouse::SUB_RIDE_END).size(), 1u) << "the rider is gone already";
}

TEST_F(BigMouseCrash, ASquirrelNotSlammingGetsTheRiderOrDiesOfABite)
{
    // Slamming outranks both other outcomes, and a bite outranks the crash, so at most one message
    // reaches the squirrel.
    const struct
    {
        const char* name;
        bool biting;
        bool slamming;
        size_t handOvers;
        size_t bites;
        bool crashed;
    } cases[] = {
        {"running into it", false, false, 1, 0, true},
        {"biting", true, false, 0, 1, false},
        {"it slams a hero", false, true, 0, 0, false},
        {"biting while it slams", true, true, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Squirrels of earlier cases stand at the same spot and would be met as well.
        Level.Active.clear();
        MechanismHero& hero = addHero(0.0f, 0.0f);
        test::RunIntoActor& squirrel = addSquirrel(X - 1000.0f);
        squirrel.Slamming = c.slamming;
        CBigMouse& rat = riddenTo(hero, X - 1090.0f);
        if (c.biting) {
            // The bite starts clear of the squirrel, so that it is already playing when they
            // touch.
            rat.SetPosition(X - 800.0f, Y, 0.0f);
            tap(rat, GAME_KEY_JUMP);
            ASSERT_EQ(rat.m_curAnim, CBigMouse::ANIM_BITE);
            rat.SetPosition(X - 1090.0f, Y, 0.0f);
        }
        frame(rat, 0);
        EXPECT_EQ(handOvers(squirrel), c.handOvers);
        EXPECT_EQ(test::RatTest::posted(squirrel, CBigMouse::SUB_BITE).size(), c.bites);
        if (c.crashed) {
            expectDropped(rat, hero);
        } else {
            EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_RIDDEN) << "it runs on with its rider";
            EXPECT_TRUE(hero.Messages.empty());
        }
    }
}

// The first crash does not end the frame's search: the balloon and the squirrel, both in reach,
// are each handed the rider. He is therefore told twice, and the pad is set twice, which is why
// expectDropped() gets 2.
TEST_F(BigMouseCrash, EveryActorRunIntoIsMetEvenAfterACrash)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    test::RunIntoActor& other = addRunInto(33, TQ_MESSAGE_TAG_HERCULES, X - 1000.0f);
    test::RunIntoActor& balloon = addBalloon(X - 1010.0f);
    test::RunIntoActor& squirrel = addSquirrel(X - 1020.0f);
    test::RunIntoActor& farBalloon = addBalloon(X - 2000.0f);
    CBigMouse& rat = riddenTo(hero, X - 1090.0f);
    frame(rat, 0);
    EXPECT_TRUE(other.Messages.empty()) << "only balloons and squirrels";
    EXPECT_EQ(handOvers(balloon), 1u);
    EXPECT_EQ(handOvers(squirrel), 1u) << "the rider is still the rat's to hand over";
    EXPECT_TRUE(farBalloon.Messages.empty());
    expectDropped(rat, hero, 2);
}

TEST_F(BigMouseCrash, ARatWithNoRiderHandsNobodyOver)
{
    MechanismHero& hero = addHero(0.0f, 0.0f);
    test::RunIntoActor& squirrel = addSquirrel(X - 1000.0f);
    CBigMouse& rat = riddenTo(hero, X - 1090.0f);
    // Only the rider is taken away; the stage stays ridden, so the rat still meets the squirrel
    // but has nobody to hand over.
    rat.m_boundActor = nullptr;
    frame(rat, 0);
    EXPECT_EQ(handOvers(squirrel), 0u);
    EXPECT_EQ(rat.m_stage, CBigMouse::STAGE_AFTER_CRASH) << "it still stops carrying";
    EXPECT_TRUE(hero.Messages.empty());
}

} // namespace
