// The opponent's rope cycle at the hero's stroke: its phase marks, the
// arena's top and bottom limits, the pull back towards the hero, the chase
// of each round and the change of target.

#include "SnotTestSupport.h"

#include <cmath>

namespace test {
namespace {

class SnotRopeTest : public SnotTest
{
};

TEST_F(SnotRopeTest, ThePhaseMarksTakeItRoundTheRopesCycle)
{
    struct Case
    {
        int from;
        float y;
        float vy;
        float heroVy;
        int to;
        float ay;
        float vyAfter;
    } cases[] = {
        {BUNGEE_PHASE_FALL, 2451.0f, 10.0f, 0.0f, BUNGEE_PHASE_FALL, 0.0f, 10.0f},
        {BUNGEE_PHASE_FALL, 2453.0f, 10.0f, 0.0f, BUNGEE_PHASE_COAST, 0.0f, 10.0f},
        // The stretching rope brakes by vy^2 / 4104: it stops 2052 px lower.
        {BUNGEE_PHASE_COAST, 6899.0f, 3000.0f, 3000.0f, BUNGEE_PHASE_STRETCH, -3000.0f * 3000.0f / 4104.0f, 3000.0f},
        {BUNGEE_PHASE_STRETCH, 8000.0f, 49.0f, 0.0f, BUNGEE_PHASE_BOTTOM, 0.0f, 0.0f},
        {BUNGEE_PHASE_STRETCH, 8951.0f, 500.0f, 0.0f, BUNGEE_PHASE_BOTTOM, 0.0f, 0.0f},
        // The hero's climb pulls it up 1500 px/s slower.
        {BUNGEE_PHASE_BOTTOM, 8900.0f, 0.0f, 0.0f, BUNGEE_PHASE_BOTTOM, 0.0f, 0.0f},
        {BUNGEE_PHASE_BOTTOM, 8900.0f, 0.0f, -2850.0f, BUNGEE_PHASE_CLIMB, -2400.0f, -1350.0f},
        // The first round's climb ends at the climbing speed.
        {BUNGEE_PHASE_CLIMB, 6897.0f, -2000.0f, -2850.0f, BUNGEE_PHASE_RISE, 0.0f, -3150.0f},
        {BUNGEE_PHASE_RISE, 2451.0f, -3000.0f, -2850.0f, BUNGEE_PHASE_SLACK, 3000.0f * 3000.0f / 4104.0f, -3000.0f},
        {BUNGEE_PHASE_SLACK, 1000.0f, -49.0f, -2850.0f, BUNGEE_PHASE_TOP, 0.0f, 0.0f},
        {BUNGEE_PHASE_SLACK, 399.0f, -800.0f, -2850.0f, BUNGEE_PHASE_TOP, 0.0f, 0.0f},
    };
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    for (const Case& c : cases) {
        snot.Reset();
        put(snot, 1125.0f, c.y, c.from);
        snot.SetV(0.0f, c.vy);
        hero.away(c.y);
        hero.SetV(0.0f, c.heroVy);
        Level.Centre = vuz::core::vector2df(1125.0f, c.y - 50.0f);
        frame(snot);
        EXPECT_EQ(snot.m_nPhase, c.to) << "from " << c.from << " at y " << c.y;
        // The frame's own motion is taken off the speed.
        EXPECT_NEAR(snot.m_a.Y, c.ay, 0.01f) << "from " << c.from;
        EXPECT_NEAR(snot.m_v.Y - snot.m_a.Y * 0.02f, c.vyAfter, 0.01f) << "from " << c.from;
    }
}

TEST_F(SnotRopeTest, AtTheTopItWaitsForItsPoseAndTheHerosFallFollowingTheHerosSpeed)
{
    SnotHero& hero = addHero(0.0f, 400.0f);
    CSnot& snot = makeSnot();
    hero.away(400.0f);
    put(snot, 1125.0f, 1000.0f, BUNGEE_PHASE_SLACK);
    snot.SetV(0.0f, -10.0f);
    frame(snot);
    ASSERT_EQ(snot.m_nPhase, BUNGEE_PHASE_TOP);
    EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_TOP);
    hero.SetV(0.0f, 300.0f);
    // Its pose (two steps of 4 ticks, 375 ms) has not ended: it waits.
    frame(snot);
    EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_TOP);
    EXPECT_FLOAT_EQ(snot.m_v.Y, 300.0f) << "riding with the hero";
    for (int i = 0; i < 20; ++i)
        frame(snot);
    EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_FALL);
    EXPECT_FLOAT_EQ(snot.m_a.Y, 2000.0f);
    EXPECT_EQ(snot.m_curAnim, CSnot::ANIM_FALL);
}

TEST_F(SnotRopeTest, TheArenaLimitsAndTheHerosDistancePullItBack)
{
    struct Case
    {
        float y;
        float heroY;
        int phase;
        float vy;
        float ay;
        int anim;
    } cases[] = {
        {190.0f, 400.0f, BUNGEE_PHASE_FALL, 500.0f, 2400.0f, CSnot::ANIM_FALL},
        {9060.0f, 8800.0f, BUNGEE_PHASE_CLIMB, -1500.0f, -2400.0f, CSnot::ANIM_CLIMB},
        // More than 2500 px from the hero: straight towards it at 3200 px/s.
        {4000.0f, 6600.0f, BUNGEE_PHASE_COAST, 3200.0f, 0.0f, -1},
        {6000.0f, 3400.0f, BUNGEE_PHASE_COAST, -3200.0f, 0.0f, -1},
    };
    SnotHero& hero = addHero(0.0f, 4000.0f);
    CSnot& snot = makeSnot();
    for (const Case& c : cases) {
        snot.Reset();
        put(snot, 1125.0f, c.y, BUNGEE_PHASE_COAST);
        hero.away(c.heroY);
        frame(snot);
        EXPECT_EQ(snot.m_nPhase, c.phase) << "at y " << c.y;
        EXPECT_NEAR(snot.m_v.Y - c.ay * 0.02f, c.vy, 0.01f) << "at y " << c.y;
        EXPECT_FLOAT_EQ(snot.m_a.Y, c.ay) << "at y " << c.y;
        if (c.anim >= 0) {
            EXPECT_EQ(snot.m_curAnim, c.anim) << "at y " << c.y;
        }
    }
}

TEST_F(SnotRopeTest, TheFirstRoundChasesTheHomeColumnAtTheViewsHeightAndRidesOnWithTheHero)
{
    SnotHero& hero = addHero(0.0f, 3000.0f);
    CSnot& snot = makeSnot();
    hero.away(3000.0f);
    hero.m_nPhase = BUNGEE_PHASE_COAST;
    hero.SetV(0.0f, 2000.0f);
    // Leaving its fall 1000 px above the view's middle: the chase starts.
    Level.Centre = vuz::core::vector2df(1125.0f, 3400.0f);
    put(snot, 800.0f, 2460.0f, BUNGEE_PHASE_FALL);
    snot.SetV(0.0f, 1500.0f);
    frame(snot);
    EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_COAST);
    EXPECT_TRUE(snot.m_bChasing);
    EXPECT_FLOAT_EQ(snot.m_v.X, 400.0f) << "towards x 1125";
    // Started while still falling: the hero's speed and 300 more.
    EXPECT_FLOAT_EQ(snot.m_v.Y, 2300.0f);
    // Arrived at the column and the height while moving as the hero does:
    // it rides on with the hero.
    put(snot, 1130.0f, 3440.0f, BUNGEE_PHASE_COAST);
    snot.m_bChasing = true;
    snot.SetV(400.0f, 2300.0f);
    hero.SetA(0.0f, 0.0f);
    frame(snot);
    EXPECT_FALSE(snot.m_bChasing);
    EXPECT_FLOAT_EQ(snot.m_v.X, 0.0f);
    EXPECT_FLOAT_EQ(snot.m_v.Y, 2000.0f);
}

TEST_F(SnotRopeTest, TheSecondRoundHuntsTheHerosColumnAndTurnsToTheOtherHeroAtTheTop)
{
    SnotHero& first = addHero(0.0f, 3000.0f);
    SnotHero& second = addHero(0.0f, 3000.0f);
    Level.Round = 1;
    CSnot& snot = makeSnot();
    first.place(600.0f, 3000.0f);
    second.away(3000.0f);
    first.SetV(0.0f, 2000.0f);
    first.m_fCameraOffset = 0.0f;
    put(snot, 1125.0f, 2460.0f, BUNGEE_PHASE_FALL);
    snot.SetV(0.0f, 1500.0f);
    first.place(600.0f, 3000.0f);
    frame(snot);
    EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_COAST);
    EXPECT_TRUE(snot.m_bChasing);
    EXPECT_FLOAT_EQ(snot.m_vChaseTarget.X, 600.0f);
    EXPECT_FLOAT_EQ(snot.m_vChaseTarget.Y, 3000.0f);
    EXPECT_FLOAT_EQ(snot.m_v.X, -500.0f);
    EXPECT_FLOAT_EQ(snot.m_v.Y, 3400.0f) << "coasting: the round's chase speed";
    // Past the column and moving away from it: it stops sideways.
    snot.SetPosition(500.0f, 2500.0f, 0.0f);
    snot.SetV(-500.0f, 3400.0f);
    frame(snot);
    EXPECT_FLOAT_EQ(snot.m_v.X, 0.0f);
    // Leaving the top with two heroes, it follows the other one.
    ASSERT_EQ(snot.m_pTarget, &first);
    snot.m_bChasing = false;
    put(snot, 1125.0f, 400.0f, BUNGEE_PHASE_TOP);
    snot.SetAnimation(CSnot::ANIM_TOP, 1, true);
    snot.SetAnimationTime(10000.0f);
    first.SetV(0.0f, 300.0f);
    frame(snot);
    EXPECT_EQ(snot.m_nPhase, BUNGEE_PHASE_FALL);
    EXPECT_EQ(snot.m_pTarget, &second);
}

TEST_F(SnotRopeTest, ARemovedTargetGivesWayToTheFirstHeroStillInPlay)
{
    SnotHero& first = addHero(0.0f, 3000.0f);
    SnotHero& second = addHero(0.0f, 3000.0f);
    CSnot& snot = makeSnot();
    ASSERT_EQ(snot.m_pTarget, &first);
    first.m_bRemoved = true;
    snot.CheckHero();
    EXPECT_EQ(snot.m_pTarget, &second);
    second.m_bRemoved = true;
    snot.CheckHero();
    EXPECT_EQ(snot.m_pTarget, &second) << "with none left the target stays";
}

TEST_F(SnotRopeTest, DropsFlyTheirWayUntilTheirDelayEndsThenFallStraightDown)
{
    addHero(0.0f, 3000.0f);
    CSnot& snot = makeSnot();
    snot.m_nDropCount = 1;
    snot.m_fDropSpeed = 3.0f;
    snot.m_dropDir[0] = vuz::core::vector2df(1.0f, 0.0f);
    snot.m_dropDelay[0] = 40;
    snot.m_drops[0].m_pos = vuz::core::vector3df(1000.0f, 1000.0f, 0.0f);
    snot.UpdateDrops(20);
    EXPECT_FLOAT_EQ(snot.m_drops[0].m_pos.X, 1060.0f);
    EXPECT_FLOAT_EQ(snot.m_drops[0].m_pos.Y, 1000.0f + 0.002f * 400.0f);
    snot.UpdateDrops(20);
    snot.UpdateDrops(20);
    EXPECT_FLOAT_EQ(snot.m_dropDir[0].X, 0.0f);
    EXPECT_FLOAT_EQ(snot.m_dropDir[0].Y, 1.0f);
    const float x = snot.m_drops[0].m_pos.X;
    snot.UpdateDrops(20);
    EXPECT_FLOAT_EQ(snot.m_drops[0].m_pos.X, x);
}

} // namespace
} // namespace test
