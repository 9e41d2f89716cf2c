/*
 * Follows the peck: when it may start, the damage it deals, how the raven sits on the hero and how
 * it leaves. The start is asked of the chase and of the swoop directly; the rest runs through
 * whole updates, with the hits read from the messages the hero was sent. An update tries the peck
 * and the swoop before the hit, and whatever attack is left is dropped at its end. State tests
 * also come before the frame's time is added, so a time limit takes effect one update later.
 */
#include "ai/junkyard/raven/CRaven.h"

#include "ai/junkyard/raven/CRavenStateFlyAway.h"
#include "ai/junkyard/raven/CRavenStateHurt.h"
#include "ai/junkyard/raven/CRavenStateNormal.h"
#include "ai/junkyard/raven/CRavenStatePeck.h"
#include "ai/junkyard/raven/CRavenStatePrepareSwoopDown.h"
#include "ai/junkyard/raven/CRavenStateSwoopDown.h"

#include "game/ai/junkyard/raven/RavenTestSupport.h"

#include <gtest/gtest.h>

namespace {

using vuz::core::vector2df;
using vuz::core::vector3df;

// The walking hero stands at (1000, 1000): the target point is (1000, 900).
class RavenPeck : public test::RavenTest
{
protected:
    // Sets both flags a peck depends on to values that allow it, so a test changes just the one it
    // is about.
    CWorm* standingHero()
    {
        CWorm* hero = worm(1000.0f, 1000.0f);
        hero->m_bCanStand = true;
        hero->m_hurtFlag = false;
        return hero;
    }
};

TEST_F(RavenPeck, NeedsItsRecordsPermissionANearTargetAndAStandingHeroNotPeckedYet)
{
    const struct
    {
        short field;
        float distance;
        bool onGround;
        bool pecked;
        bool pecks;
    } cases[] = {
        {1, 39.9f, true, false, true},  {1, 40.0f, true, false, false}, {0, 0.0f, true, false, false},
        {-1, 0.0f, true, false, true},  {1, 0.0f, false, false, false}, {1, 0.0f, true, true, false},
    };
    for (const auto& c : cases) {
        CRaven* raven = makeRaven(1000.0f, 900.0f, c.field);
        CWorm* hero = standingHero();
        hero->m_bCanStand = c.onGround;
        hero->m_hurtFlag = c.pecked;
        // Along a diagonal, so that both axes count.
        raven->SetPosition(1000.0f + c.distance * 0.6f, 900.0f - c.distance * 0.8f, 0.0f);
        const bool normal = CRavenStateNormal::ChangeFun_Peck(raven) == CRavenStatePeck::GetSingletonPtr();
        const bool swooping = CRavenStateSwoopDown::ChangeFun_Peck(raven) == CRavenStatePeck::GetSingletonPtr();
        EXPECT_EQ(normal, c.pecks) << c.field << " " << c.distance << " " << c.onGround << " " << c.pecked;
        EXPECT_EQ(swooping, c.pecks) << c.field << " " << c.distance << " " << c.onGround << " " << c.pecked;
    }

    // Only the walking hero is ever pecked.
    CRaven* raven = makeRaven(1000.0f, 900.0f);
    // Exactly on the target point, so only the kind of hero can prevent the peck.
    boxHero(1000.0f, 1000.0f);
    EXPECT_EQ(CRavenStateNormal::ChangeFun_Peck(raven), nullptr);
}

TEST_F(RavenPeck, DealsTheWholePeckOnceSitsOnTheHeroThenFliesAwayOutOfAim)
{
    CRaven* raven = flyingRaven(1000.0f, 900.0f);
    CWorm* hero = standingHero();
    hero->SetFace2(true);
    raven->Update();
    ASSERT_EQ(raven->GetCurrentState(), CRavenStatePeck::GetSingletonPtr());
    EXPECT_EQ(raven->m_curAnim, 3);
    EXPECT_TRUE(raven->IsFace2Right()) << "it takes the hero's facing";
    // The target point is at 1000 - 100 = 900, and 70 px above that is 830.
    EXPECT_EQ(raven->m_pos, vector3df(1000.0f, 830.0f, 0.0f)) << "70 px above the target point";
    EXPECT_EQ(raven->m_v, vector2df(0.0f, 0.0f));
    std::vector<TQ_MESSAGE_PACK> hits = ravenMessages(hero);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].param1, ACTOR_ATTACK_CROWPECK);
    EXPECT_EQ(hits[0].param2, 1500) << "150 x 3001 / 300 = 1500.5, truncated";
    EXPECT_EQ(hits[0].sender, raven);

    // The hero's move of 100 and 40 px has to show up in the raven's place after one update.
    hero->SetPosition(1100.0f, 1040.0f, 0.0f);
    raven->Update();
    EXPECT_EQ(raven->m_pos, vector3df(1100.0f, 870.0f, 0.0f)) << "it follows the hero";
    EXPECT_FLOAT_EQ(raven->m_stateTime, 2.0f * FRAME_MS);

    // 3000 ms in all: still pecking; 1 ms more, and at the next update it goes.
    frames(148);
    EXPECT_FLOAT_EQ(raven->m_stateTime, 3000.0f);
    // A frame of 1 ms steps just past the limit. The update that reaches 3001 still tested 3000
    // and stays; the next one leaves.
    step(1);
    raven->Update();
    EXPECT_EQ(raven->GetCurrentState(), CRavenStatePeck::GetSingletonPtr());
    EXPECT_FLOAT_EQ(raven->m_stateTime, 3001.0f);
    EXPECT_EQ(ravenMessages(hero).size(), 1u) << "one hit for the whole peck";
    raven->Update();
    ASSERT_EQ(raven->GetCurrentState(), CRavenStateFlyAway::GetSingletonPtr());
    EXPECT_EQ(raven->m_curAnim, 2);
    EXPECT_EQ(raven->m_v, vector2df(300.0f, -300.0f));
    EXPECT_EQ(raven->m_a, vector2df(0.0f, 0.0f));
    EXPECT_EQ(raven->m_autoAimMask, 0);
    EXPECT_EQ(ravenMessages(hero).size(), 1u);

    // It takes no more hits and never turns back.
    raven->AddAttacker(hero, 10, 0);
    frames(200);
    EXPECT_EQ(raven->GetCurrentState(), CRavenStateFlyAway::GetSingletonPtr());
    EXPECT_EQ(raven->GetHP(), 45);
    EXPECT_EQ(ravenMessages(hero).size(), 1u);

    raven->InActivate();
    EXPECT_EQ(raven->m_autoAimMask, -1) << "back in aim once it has gone";
}

TEST_F(RavenPeck, AMissingPeckIntervalDividesByOne)
{
    // Set before the raven is built, as the tuning is read then. The missing key reads as 0, and
    // the divisor becomes 1 rather than 0.
    lua("RAVEN.RAVEN_PECK_INTERVAL = nil");
    CRaven* raven = flyingRaven(1000.0f, 900.0f);
    EXPECT_EQ(RAVEN_PECK_INTERVAL, 0.0f);
    CWorm* hero = standingHero();
    raven->Update();
    ASSERT_EQ(raven->GetCurrentState(), CRavenStatePeck::GetSingletonPtr());
    std::vector<TQ_MESSAGE_PACK> hits = ravenMessages(hero);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].param2, 450150) << "150 x 3001 / 1";
}

// The third case has the hero out of reach and shows that the same hit does count when no attack
// starts.
TEST_F(RavenPeck, AHitInAFrameThatStartsAPeckOrASwoopIsLost)
{
    const struct
    {
        const char* what;
        bool walkingHero;
        float heroX, heroY;
        CState* next;
        int hp;
    } cases[] = {
        {"a peck starts", true, 1000.0f, 1000.0f, CRavenStatePeck::GetSingletonPtr(), 45},
        {"a swoop starts", false, 960.0f, 1200.0f, CRavenStatePrepareSwoopDown::GetSingletonPtr(), 45},
        {"neither", false, 1500.0f, 1000.0f, CRavenStateHurt::GetSingletonPtr(), 35},
    };
    for (const auto& c : cases) {
        // Removes the hero of the case before, so that the new one is the raven's target.
        Level->Players.clear();
        CRaven* raven = flyingRaven(1000.0f, 900.0f);
        // For the swoop the hero is 40 px to the left, the side a new raven faces, with the target
        // point 200 px below. The cast gives both branches a common pointer type.
        CActor* hero = c.walkingHero ? static_cast<CActor*>(standingHero()) : &boxHero(c.heroX, c.heroY);
        raven->AddAttacker(hero, 10, 0);
        raven->Update();
        EXPECT_EQ(raven->GetCurrentState(), c.next) << c.what;
        EXPECT_EQ(raven->GetHP(), c.hp) << c.what;
        EXPECT_FALSE(raven->HasAttacker()) << c.what;
        // A second update would bring out a hit that was merely put off.
        raven->Update();
        EXPECT_EQ(raven->GetHP(), c.hp) << c.what << ": not taken later either";
    }
}

} // namespace
