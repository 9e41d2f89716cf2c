/*
 * Flies a raven against a hero placed at chosen distances and checks how it chases, touches, draws
 * back and swoops. Each test sets positions, then either runs Update() for a whole frame or calls
 * a single state test directly, so that nothing else moves. Distances are taken to the target
 * point 100 px above the hero, and the cases sit on both sides of each limit. An update picks the
 * state and speed first and moves the raven with them in the same frame. Y grows downwards, so a
 * negative speed climbs.
 */
#include "ai/junkyard/raven/CRaven.h"

#include "ai/junkyard/raven/CRavenStateNormal.h"
#include "ai/junkyard/raven/CRavenStatePrepareSwoopDown.h"
#include "ai/junkyard/raven/CRavenStateSwoopDown.h"

#include "game/ai/junkyard/raven/RavenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::vector2df;

// Adds nothing to RavenTest; it gives these tests a suite name of their own.
class RavenFlight : public test::RavenTest
{
};

// The limit is 35 px and counts on the side the raven faces away from. Facing left, a hero 35 px
// to the right turns it and one at 34 px does not; between the limits it flies on past the hero.
TEST_F(RavenFlight, TurnsOnlyForAHeroAtLeastTheTurningDistanceAway)
{
    const struct
    {
        float heroDx;
        bool facingRight;
        bool turnsRight;
    } cases[] = {
        {35.0f, false, true},  {34.0f, false, false}, {-34.0f, false, false}, {-35.0f, false, false},
        {-35.0f, true, false}, {-34.0f, true, true},  {34.0f, true, true},    {0.0f, true, true},
    };
    CRaven* raven = flyingRaven(1000.0f, 1000.0f);
    for (const auto& c : cases) {
        // The last update moved the raven, so position and facing are set again before each case.
        raven->SetPosition(1000.0f, 1000.0f, 0.0f);
        raven->SetFace2(c.facingRight);
        boxHero(1000.0f + c.heroDx, 1000.0f);
        raven->Update();
        ASSERT_EQ(raven->GetCurrentState(), CRavenStateNormal::GetSingletonPtr()) << c.heroDx;
        EXPECT_EQ(raven->IsFace2Right(), c.turnsRight) << c.heroDx << " facing right " << c.facingRight;
        EXPECT_EQ(raven->m_v.X, c.turnsRight ? 300.0f : -300.0f) << c.heroDx;
        EXPECT_FLOAT_EQ(raven->m_pos.X, 1000.0f + raven->m_v.X * FRAME_MS / 1000.0f) << "it flies that way";
    }
}

TEST_F(RavenFlight, ClimbsUntilItIsHighEnoughAboveTheTargetPoint)
{
    // The target point is 100 px above the hero; the raven climbs until it
    // is more than 70 px above that.
    const struct
    {
        // With 171 the target point is at 1071, 71 px below the raven, and the climb stops; with
        // 170 the gap is exactly 70 and it still climbs.
        float heroBelow;
        float vy;
    } cases[] = {{171.0f, 0.0f}, {170.0f, -300.0f}, {0.0f, -300.0f}};
    CRaven* raven = flyingRaven(1000.0f, 1000.0f);
    for (const auto& c : cases) {
        raven->SetPosition(1000.0f, 1000.0f, 0.0f);
        boxHero(1500.0f, 1000.0f + c.heroBelow);
        raven->Update();
        EXPECT_EQ(raven->m_v.Y, c.vy) << c.heroBelow;
    }
}

TEST_F(RavenFlight, WithoutAMainPlayerItHangsInTheAir)
{
    CRaven* raven = flyingRaven(1000.0f, 1000.0f);
    // An odd speed shows that the update neither changes it nor moves the raven by it.
    raven->SetV(123.0f, 45.0f);
    Level->Players.clear();
    raven->Update();
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateNormal::GetSingletonPtr());
    EXPECT_EQ(raven->m_pos, vuz::core::vector3df(1000.0f, 1000.0f, 0.0f));
    EXPECT_EQ(raven->m_v, vector2df(123.0f, 45.0f));
    EXPECT_EQ(CRavenStateNormal::ChangeFun_PrepareSwoopDown(raven), nullptr);
}

TEST_F(RavenFlight, TouchesTheHeroInEveryFrameTheirBoxesOverlap)
{
    // The raven's box is 40 x 30 standing on its position; the hero's 20 x 20.
    const struct
    {
        // The raven's box spans 980 to 1020 and 970 to 1000, and the hero's reaches 10 px to each
        // side of its point. At x 1029 it starts at 1019 and overlaps; at 1030 the edges only
        // meet, which is no touch.
        float heroX, heroY;
        bool touched;
    } cases[] = {
        {1000.0f, 1000.0f, true}, {1029.0f, 995.0f, true},   {1030.0f, 995.0f, false},
        {970.0f, 995.0f, false},  {1000.0f, 1009.0f, true}, {1000.0f, 1010.0f, false},
    };
    CRaven* raven = flyingRaven(1000.0f, 1000.0f);
    test::MechanismHero& hero = boxHero(0.0f, 0.0f);
    for (const auto& c : cases) {
        raven->SetPosition(1000.0f, 1000.0f, 0.0f);
        placeBox(c.heroX, c.heroY);
        // Without this a hit from the case before would pass for a new one.
        hero.CleanAttackerInfo();
        hero.DamageKinds.clear();
        EXPECT_EQ(raven->TryToAttack(), c.touched) << c.heroX << ", " << c.heroY;
        EXPECT_EQ(hero.HasAttacker(), c.touched) << c.heroX << ", " << c.heroY;
        if (!c.touched)
            continue;
        EXPECT_EQ(hero.m_attacker.attacker, raven);
        EXPECT_EQ(hero.m_attacker.damage, 100) << "the hero's own damage rules";
        EXPECT_EQ(hero.m_attacker.kind, ACTOR_ATTACK_CROWATTACK);
        EXPECT_EQ(hero.DamageKinds, std::vector<int>{ACTOR_ATTACK_CROWATTACK});
    }

    // The chase touches too.
    placeBox(raven->m_pos.X, raven->m_pos.Y - 5.0f);
    hero.CleanAttackerInfo();
    raven->Update();
    EXPECT_EQ(hero.m_attacker.kind, ACTOR_ATTACK_CROWATTACK);
}

TEST_F(RavenFlight, StartsASwoopAtAHeroAheadAndBelowWithinReach)
{
    // ahead: how far the hero is on the side the raven faces; below: how far
    // the target point (100 px above the hero) is below the raven.
    const struct
    {
        // Two zones swoop, both from 50 px below on: up to 50 px ahead the depth may reach 240 px,
        // and up to 15 px ahead it has no such limit, as 1000 shows. A hero even 1 px behind never
        // starts one.
        float ahead, below;
        bool swoops;
    } cases[] = {
        {0.0f, 50.0f, true},   {-1.0f, 100.0f, false}, {10.0f, 49.0f, false}, {50.0f, 240.0f, true},
        {51.0f, 100.0f, false}, {30.0f, 241.0f, false}, {15.0f, 1000.0f, true}, {16.0f, 241.0f, false},
    };
    CRaven* raven = flyingRaven(1000.0f, 1000.0f);
    for (bool right : {true, false}) {
        raven->SetFace2(right);
        for (const auto& c : cases) {
            boxHero(1000.0f + (right ? c.ahead : -c.ahead), 1000.0f + 100.0f + c.below);
            EXPECT_EQ(CRavenStateNormal::ChangeFun_PrepareSwoopDown(raven) != nullptr, c.swoops)
                << c.ahead << ", " << c.below << ", facing right " << right;
        }
    }
}

TEST_F(RavenFlight, BacksOffThenSwoopsUntilCloseAboveTheTargetPoint)
{
    // Both directions run the same course, mirrored by the sign in ahead.
    for (bool right : {true, false}) {
        const float ahead = right ? 1.0f : -1.0f;
        // The hero of the first pass must go, or it would still be among the players.
        Level->Players.clear();
        CRaven* raven = flyingRaven(1000.0f, 1000.0f);
        raven->SetFace2(right);
        test::MechanismHero& hero = boxHero(1000.0f + 40.0f * ahead, 1300.0f);
        raven->Update();
        ASSERT_EQ(raven->GetCurrentState(), CRavenStatePrepareSwoopDown::GetSingletonPtr());
        EXPECT_EQ(raven->m_curAnim, 0);
        EXPECT_EQ(raven->m_a, vector2df(1000.0f * ahead, 1000.0f));
        EXPECT_FLOAT_EQ(raven->m_v.X, -300.0f * ahead + 1000.0f * ahead * FRAME_MS / 1000.0f) << "it draws back";
        EXPECT_FLOAT_EQ(raven->m_v.Y, -300.0f + 1000.0f * FRAME_MS / 1000.0f) << "and rises";

        // The animation plays once (two steps of two ticks) before the swoop.
        int n = 0;
        // The hero is kept 40 px ahead and 300 px below while the raven drifts, so the swoop stays
        // possible. The bound of 100 ends the loop if the state never changes.
        while (raven->GetCurrentState() == CRavenStatePrepareSwoopDown::GetSingletonPtr() && n < 100) {
            placeBox(raven->m_pos.X + 40.0f * ahead, raven->m_pos.Y + 300.0f);
            raven->Update();
            ++n;
        }
        ASSERT_EQ(raven->GetCurrentState(), CRavenStateSwoopDown::GetSingletonPtr());
        EXPECT_GT(n, 5);
        EXPECT_EQ(raven->m_curAnim, 1);
        EXPECT_EQ(raven->m_a, vector2df(250.0f * ahead, 250.0f));
        EXPECT_FLOAT_EQ(raven->m_v.X, (200.0f + 250.0f * FRAME_MS / 1000.0f) * ahead);
        // The state time starts at zero on entry, and the entering frame is already counted.
        EXPECT_FLOAT_EQ(raven->m_stateTime, static_cast<float>(FRAME_MS));

        // It ends once it is less than 25 px above the target point.
        placeBox(raven->m_pos.X, raven->m_pos.Y + 125.0f);
        raven->Update();
        EXPECT_EQ(raven->GetCurrentState(), CRavenStateSwoopDown::GetSingletonPtr()) << "exactly 25 px above";
        // At 124 px the target point is 24 px below, which ends the swoop. The 200 px ahead keep
        // the hero out of swooping reach, so the chase takes over in the same update.
        placeBox(raven->m_pos.X + 200.0f * ahead, raven->m_pos.Y + 124.0f);
        raven->Update();
        EXPECT_EQ(raven->GetCurrentState(), CRavenStateNormal::GetSingletonPtr());
        EXPECT_EQ(raven->m_a, vector2df(0.0f, 0.0f)) << "leaving the swoop stopped it";
        EXPECT_EQ(raven->m_v, vector2df(300.0f * ahead, -300.0f)) << "then the chase of that frame";
        (void)hero;
    }
}

} // namespace
