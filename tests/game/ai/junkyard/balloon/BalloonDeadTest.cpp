/*
 * Checks what becomes of a balloon once it is hit: attack kinds 0 and 1 make it fall until a
 * ground contact lets it burst, while the other kinds tried burst it on the spot. A test queues
 * attackers, and the balloon's next update turns them into a state, a speed, a sound and a burst
 * effect. Contacts are fed in by hand between updates, and the following update acts on the
 * landing they record, so their place in the sequence matters. The last group covers leaving the
 * camera's range, coming back and Reset.
 */
#include "ai/junkyard/balloon/CBalloon.h"
#include "ai/junkyard/balloon/CBalloonDead.h"
#include "ai/junkyard/balloon/CBalloonFloating.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/junkyard/balloon/BalloonTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;
using vuz::core::vector2df;

class BalloonDead : public test::BalloonTest
{
};

// A world with a ground shape and another actor's body.
class BalloonContact : public test::BalloonTest
{
protected:
    // A negative separation is depth: -4 means 4 px into the shape, 0 means touching without
    // depth. A shape other than Ground's is passed on as the other actor's.
    void touch(CBalloon* balloon, b2Shape* shape, float ny, float separation = -4.0f)
    {
        Contacts.touch(*balloon, ny, separation, shape == Ground.m_shape);
    }

    test::GroundContacts Contacts;
    test::TaggedActor& Ground = Contacts.Ground;
    test::TaggedActor& Other = Contacts.Other;
};

TEST_F(BalloonContact, TheWhipOrTheGunMakesItDropUntilItLandsAndBursts)
{
    for (int kind : {0, 1}) {
        SCOPED_TRACE(kind);
        const std::size_t before = dieRequests().size();
        CBalloon* balloon = hitBalloon(kind);
        EXPECT_EQ(balloon->GetCurrentState(), CBalloonDead::GetSingletonPtr());
        EXPECT_EQ(balloon->m_curAnim, CBalloon::ANIM_DROP);
        EXPECT_EQ(balloon->m_v, vector2df(0.0f, 500.0f));
        EXPECT_EQ(balloon->m_a, vector2df(0.0f, 1000.0f));
        EXPECT_TRUE(balloon->m_bFalling);
        EXPECT_EQ(Played, Strings{"SFX/SPLOCH"});
        EXPECT_FALSE(balloon->m_bRemoved);
        // The hit carried 5 damage, so subtracting it would give 15.
        EXPECT_EQ(balloon->GetHP(), 20) << "hit points play no part";

        const float y = balloon->m_pos.Y;
        frame(*balloon);
        // 500 plus 1000 times 0.02 s is 520. At the starting speed alone 20 ms would cover just 10
        // px, so the acceleration has to count in the move too.
        EXPECT_FLOAT_EQ(balloon->m_v.Y, 520.0f);
        EXPECT_GT(balloon->m_pos.Y, y + 10.0f);
        EXPECT_FLOAT_EQ(balloon->m_pos.X, X + 45.0f) << "no longer circling";
        EXPECT_EQ(dieRequests().size(), before) << "not before it lands";

        // Landing on flat ground: stopped, pushed out, and in its next
        // update it bursts where it is.
        Played.clear();
        touch(balloon, Ground.m_shape, -1.0f);
        EXPECT_TRUE(balloon->m_bLanded);
        EXPECT_EQ(balloon->m_v.Y, 0.0f);
        // Copied after the contact, which has already lifted the balloon by 4 px; the frame of no
        // time then moves nothing, so the burst must be at exactly this place.
        const vuz::core::vector3df landed = balloon->m_pos;
        frame(*balloon, 0);
        EXPECT_EQ(balloon->m_curAnim, CBalloon::ANIM_BURST);
        EXPECT_FALSE(balloon->HasEnded()) << "bursting, once";
        EXPECT_EQ(balloon->m_v, vector2df(0.0f, 0.0f));
        EXPECT_EQ(balloon->m_a, vector2df(0.0f, 0.0f));
        EXPECT_FALSE(balloon->m_bFalling);
        ASSERT_EQ(dieRequests().size(), before + 1);
        EXPECT_EQ(dieRequests().back().x, landed.X);
        EXPECT_EQ(dieRequests().back().y, landed.Y);
        EXPECT_EQ(dieRequests().back().flags, 0);
        EXPECT_EQ(Played, Strings{"SFX/FART4"});
        EXPECT_TRUE(balloon->m_bRemoved);
        EXPECT_EQ(balloon->GetHP(), 0);
        EXPECT_TRUE(balloon->CheckInActivate(X, Y)) << "taken away at the next check";

        frame(*balloon, 0);
        EXPECT_EQ(dieRequests().size(), before + 1) << "bursts once";
    }
}

TEST_F(BalloonDead, ThePlasmaGunOrAnyStrongerAttackBurstsItAtOnce)
{
    // -1 names no attack; it bursts too rather than hang in the air.
    for (int kind : {2, 3, 7, -1}) {
        SCOPED_TRACE(kind);
        const std::size_t before = dieRequests().size();
        CBalloon* balloon = hitBalloon(kind);
        // The same state as for a dropping balloon: it chooses between falling and bursting by the
        // kind of the attack.
        EXPECT_EQ(balloon->GetCurrentState(), CBalloonDead::GetSingletonPtr());
        EXPECT_EQ(balloon->m_curAnim, CBalloon::ANIM_FLOAT) << "no bursting animation of its own";
        EXPECT_EQ(balloon->m_v, vector2df(0.0f, 0.0f));
        EXPECT_EQ(balloon->m_a, vector2df(0.0f, 0.0f));
        EXPECT_FALSE(balloon->m_bFalling);
        ASSERT_EQ(dieRequests().size(), before + 1);
        // The balloon's first frame put it at angle 0 of its circle, 45 px right of x = 1000, so
        // the burst is at 1045 and not at the spawn point.
        EXPECT_EQ(dieRequests().back().x, X + 45.0f);
        EXPECT_EQ(dieRequests().back().y, static_cast<float>(Y));
        EXPECT_EQ(Played, Strings{"SFX/FART4"});
        EXPECT_TRUE(balloon->m_bRemoved);
        EXPECT_EQ(balloon->GetHP(), 0);
    }
}

TEST_F(BalloonDead, OfSeveralHitsInAFrameTheStrongestDecides)
{
    const struct
    {
        int firstDamage;
        int firstKind;
        int secondDamage;
        int secondKind;
        // Greater damage wins: 30 of kind 2 beats 10 of kind 0 and bursts. At equal damage the
        // later hit wins, so 10 of kind 2 followed by 10 of kind 0 drops, and the reverse order
        // bursts.
        bool drops;
    } cases[] = {{30, 2, 10, 0, false}, {10, 2, 30, 1, true}, {10, 2, 10, 0, true}, {10, 0, 10, 2, false}};
    for (const auto& c : cases) {
        CBalloon* balloon = floatingBalloon();
        balloon->AddAttacker(&Hero, c.firstDamage, c.firstKind);
        balloon->AddAttacker(&Hero, c.secondDamage, c.secondKind);
        frame(*balloon, 0);
        EXPECT_EQ(balloon->m_bFalling, c.drops) << c.firstDamage << "/" << c.firstKind << " then " << c.secondDamage
                                                << "/" << c.secondKind;
        EXPECT_EQ(balloon->m_bRemoved, !c.drops);
    }
}

TEST_F(BalloonDead, ADroppingBalloonHurtsNobodyAndIgnoresFurtherHits)
{
    test::MechanismHero hero(0);
    CBalloon* balloon = droppingBalloon();
    // Placed only once the balloon is falling, right on top of it; a floating balloon would hurt a
    // hero there.
    addHero(hero, balloon->m_pos.X, balloon->m_pos.Y);
    balloon->AddAttacker(&Hero, 50, 2);
    frame(*balloon, 0);
    EXPECT_EQ(hero.m_attacker.attacker, nullptr);
    EXPECT_TRUE(balloon->m_bFalling);
    EXPECT_FALSE(balloon->m_bRemoved);
}

TEST_F(BalloonContact, OnlyADroppingBalloonReactsAndOnlyToGround)
{
    CBalloon* floating = floatingBalloon();
    const vuz::core::vector3df at = floating->m_pos;
    touch(floating, Ground.m_shape, -1.0f);
    EXPECT_FALSE(floating->m_bLanded);
    EXPECT_EQ(floating->m_pos, at) << "a floating balloon passes through ground";

    CBalloon* balloon = droppingBalloon();
    const vuz::core::vector3df start = balloon->m_pos;
    // Each contact lacks one condition: the first has depth but is an actor, the second is ground
    // but has depth 0. Neither may stop or lift the balloon.
    touch(balloon, Other.m_shape, -1.0f);
    touch(balloon, Ground.m_shape, -1.0f, 0.0f);
    EXPECT_FALSE(balloon->m_bLanded) << "actors and contacts of no depth are passed by";
    EXPECT_EQ(balloon->m_pos, start);
    EXPECT_EQ(balloon->m_v, vector2df(0.0f, 500.0f));
    frame(*balloon, 0);
    EXPECT_FALSE(balloon->m_bRemoved);
}

TEST_F(BalloonContact, AnUpwardNormalLandsItAndAFloorSteeperThanHalfStopsIt)
{
    const struct
    {
        // Y grows downwards, so a floor's normal is negative. -1 lifts by 4 px and -0.5 by 2 px,
        // both with the fall stopped; -0.3 still counts as landing but leaves speed 500 and
        // position alone; 0 and 1, a wall and a ceiling, do nothing.
        float ny;
        bool landed;
        bool stopped;
    } cases[] = {{-1.0f, true, true}, {-0.5f, true, true}, {-0.3f, true, false}, {0.0f, false, false},
                 {1.0f, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ny);
        CBalloon* balloon = droppingBalloon();
        const vuz::core::vector3df start = balloon->m_pos;
        touch(balloon, Ground.m_shape, c.ny);
        EXPECT_EQ(balloon->m_bLanded, c.landed);
        EXPECT_EQ(balloon->m_v.Y, c.stopped ? 0.0f : 500.0f);
        // Lifted by the depth times the normal; elsewhere left where it is.
        EXPECT_FLOAT_EQ(balloon->m_pos.Y, c.stopped ? start.Y + 4.0f * c.ny : start.Y);
        EXPECT_EQ(balloon->m_pos.X, start.X);
        frame(*balloon, 0);
        EXPECT_EQ(balloon->m_bRemoved, c.landed) << "a slope bursts it too";
    }

    // The last contact decides.
    CBalloon* balloon = droppingBalloon();
    // The floor records a landing, and the ceiling contact after it takes the landing back before
    // an update has seen it.
    touch(balloon, Ground.m_shape, -1.0f);
    touch(balloon, Ground.m_shape, 1.0f);
    frame(*balloon, 0);
    EXPECT_FALSE(balloon->m_bRemoved);
}

class BalloonLife : public test::BalloonTest
{
};

TEST_F(BalloonLife, ItStaysInAFixedBoxAroundTheCameraWidenedByItsRadius)
{
    // The box is 40 px square about the balloon, which stays while it
    // reaches into (-820 - 45, -540 - 45, 820 + 45, 540 + 45) about the
    // camera centre: 885 px of centre distance across, 605 up and down.
    const struct
    {
        // Half the box, 20 px, is added to 865: at 885 the edges just meet and that still counts
        // as inside. 885.9 stays as well, so a fraction of a pixel is not counted, while 886 is
        // out.
        float dx;
        float dy;
        bool stays;
    } cases[] = {{885, 0, true},   {885.9f, 0, true}, {886, 0, false}, {-885, 0, true}, {-886, 0, false},
                 {0, 605, true},   {0, 606, false},   {0, -605, true}, {0, -606, false}};
    CBalloon* balloon = floatingBalloon();
    for (const auto& c : cases) {
        balloon->SetPosition(2000.0f + c.dx, 2000.0f + c.dy, 0.0f);
        EXPECT_EQ(balloon->CheckInActivate(2000.0f, 2000.0f), !c.stays) << c.dx << ", " << c.dy;
    }
    EXPECT_FALSE(balloon->m_bRemoved) << "a floating balloon only leaves";
    EXPECT_EQ(balloon->GetHP(), 20);
}

TEST_F(BalloonLife, AFloatingBalloonComesBackAtItsSpawnPointADroppingOneNever)
{
    CBalloon* floating = floatingBalloon();
    for (int i = 0; i < 30; ++i)
        frame(*floating);
    ASSERT_GT(floating->m_rotateAngle, 0.0f);
    ASSERT_TRUE(floating->CheckInActivate(X + 2000.0f, Y));
    floating->InActivate();
    floating->Activate();
    EXPECT_EQ(floating->GetCurrentState(), CBalloonFloating::GetSingletonPtr());
    EXPECT_EQ(floating->m_rotateAngle, 0.0f);
    EXPECT_EQ(floating->m_pos.X, static_cast<float>(X));
    frame(*floating, 0);
    EXPECT_FLOAT_EQ(floating->m_pos.X, X + 45.0f) << "its circle starts again";

    CBalloon* dropping = droppingBalloon();
    EXPECT_FALSE(dropping->CheckInActivate(X, Y));
    EXPECT_FALSE(dropping->m_bRemoved);
    // More than a question: for a dropping balloon out of range this call itself removes it and
    // takes its hit points.
    EXPECT_TRUE(dropping->CheckInActivate(X, Y - 2000.0f));
    EXPECT_TRUE(dropping->m_bRemoved);
    EXPECT_EQ(dropping->GetHP(), 0);
    EXPECT_TRUE(Played.empty()) << "gone without a burst";
    EXPECT_TRUE(dieRequests().empty());
    EXPECT_TRUE(dropping->CheckInActivate(X, Y)) << "removed: out even in view";
    dropping->InActivate();
    EXPECT_FALSE(dropping->CheckActivate(X, Y));
}

TEST_F(BalloonLife, AResetBalloonFloatsAgainWithFullHitPoints)
{
    CBalloon* balloon = droppingBalloon();
    // Set by hand in place of a ground contact; the next update bursts the balloon just the same.
    balloon->m_bLanded = true;
    frame(*balloon, 0);
    ASSERT_TRUE(balloon->m_bRemoved);
    balloon->InActivate();
    // InActivate does not lift the removal, Reset does; without it CheckActivate would go on
    // refusing the balloon.
    balloon->Reset();
    EXPECT_FALSE(balloon->m_bFalling);
    EXPECT_FALSE(balloon->m_bLanded);
    EXPECT_FALSE(balloon->m_bRemoved);
    EXPECT_EQ(balloon->GetHP(), 20);
    balloon->Activate();
    frame(*balloon, 0);
    EXPECT_EQ(balloon->GetCurrentState(), CBalloonFloating::GetSingletonPtr());
    EXPECT_EQ(balloon->m_curAnim, CBalloon::ANIM_FLOAT);
    EXPECT_FALSE(balloon->m_bRemoved) << "m_bLanded no longer bursts it";
}

} // namespace
