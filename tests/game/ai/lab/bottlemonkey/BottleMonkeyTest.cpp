// The bottle monkey on its walkway: a bottle every 500 ms toward the hero
// it faces, breaking on the floor or hurting the first hero it meets; the
// chase beyond 400 px, unhittable, to within 150 px or the line's end, and
// from an end only toward the open side; hurt, it backs off to the line's
// end, runs and leaps away for good; a bottle stopped by a wall falls on
// through everything.

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CLinePhysics.h"
#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyHurtState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyPursueState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyRunAwayState.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyThrowState.h"
#include "ai/lab/bottlemonkey/CThrowBottleState.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/lab/eyewindow/MonkeyTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const float LINE_LEFT = -1000.0f;
const float LINE_RIGHT = 1000.0f;

class BottleMonkey : public test::MonkeyTest
{
protected:
    void SetUp() override
    {
        MonkeyTest::SetUp();
        Line2DInfo* line = Level.Lines.CreateLine(1);
        Level.Lines.AddPoint(LINE_LEFT, 0.0f, 0, line);
        Level.Lines.AddPoint(LINE_RIGHT, 0.0f, 1, line);
        Level.Lines.AddLine(line);
    }

    CBottleMonkey* monkey(float x = 0.0f)
    {
        CBottleMonkey* m = make<CBottleMonkey>(record(CBottleMonkey::CLASS_ID, static_cast<int>(x), 0));
        m->Activate();
        return m;
    }

    void frame(CBottleMonkey& m)
    {
        tick();
        m.Update();
        const vuz::core::vector2df centre = Level.GetCameraCentre();
        m.CheckInActivate(centre.X, centre.Y);
    }

    bool runUntil(CBottleMonkey& m, const CState* state, int frames = 500)
    {
        for (int i = 0; i < frames && m.GetCurrentState() != state; ++i)
            frame(m);
        return m.GetCurrentState() == state;
    }

    test::GroundContacts Ground;
};

TEST_F(BottleMonkey, ThrowsABottleEvery500msTowardTheHeroThatBreaksOnTheFloor)
{
    for (float side : {1.0f, -1.0f}) {
        SCOPED_TRACE(side);
        hero(side * 100.0f, 300.0f);
        CBottleMonkey* m = monkey();
        EXPECT_EQ(m->GetCurrentState(), CBottleMonkeyThrowState::GetSingletonPtr());
        EXPECT_EQ(m->m_curAnim, CBottleMonkey::ANIM_THROW);
        EXPECT_EQ(m->IsFace2Right(), side > 0.0f);
        EXPECT_EQ(m->GetMaxHP(), 60);
        int frames = 0;
        while (m->m_bottles.Count() == 0 && frames < 100) {
            frame(*m);
            ++frames;
        }
        EXPECT_EQ(frames * 20, 500);
        CAttachActor* bottle = m->m_bottles.At(0);
        EXPECT_EQ(bottle->GetCurrentState(), CThrowBottleState::GetSingletonPtr());
        EXPECT_FLOAT_EQ(bottle->GetV().X, side * 500.0f);
        EXPECT_FLOAT_EQ(bottle->GetV().Y, 0.0f);
        EXPECT_FLOAT_EQ(bottle->m_pos.Y, 50.0f) << "from 50 px below";
        EXPECT_EQ(bottle->m_curAnim, CBottleMonkey::ANIM_BOTTLE);
        EXPECT_EQ(bottle->m_autoAimMask, 0);
        for (int i = 0; i < 24; ++i)
            frame(*m);
        EXPECT_EQ(m->m_bottles.Count(), 1) << "the next after another 500 ms";
        frame(*m);
        EXPECT_EQ(m->m_bottles.Count(), 2);
        EXPECT_GT(bottle->GetV().Y, 0.0f) << "falling";

        // The floor breaks it at its next update, with a burst and glass.
        const size_t bursts = effects(CEffect::TQ_EFFECT_BOMB);
        Played.clear();
        Ground.touch(*bottle, -1.0f, -3.0f);
        frame(*m);
        EXPECT_EQ(effects(CEffect::TQ_EFFECT_BOMB), bursts + 1);
        EXPECT_EQ(played("SFX/GLASS3"), 1);
        EXPECT_FALSE(bottle->m_bActive);
        EXPECT_EQ(m->m_bottles.Count(), 1) << "returned to the pool";
        Level.Actors.clear();
        Level.Players.clear();
        Actors.clear();
    }
}

TEST_F(BottleMonkey, ABottleHurtsOnlyTheFirstHeroItMeetsAndVanishesWithoutBreaking)
{
    test::MonkeyHero& first = hero(60.0f, 300.0f);
    test::MonkeyHero& second = hero(60.0f, 300.0f);
    CBottleMonkey* m = monkey();
    m->ThrowBottle();
    CAttachActor* bottle = m->m_bottles.At(0);
    first.place(bottle->m_pos.X, bottle->m_pos.Y + 20.0f);
    second.place(bottle->m_pos.X, bottle->m_pos.Y + 20.0f);
    Played.clear();
    const size_t bursts = effects(CEffect::TQ_EFFECT_BOMB);
    frame(*m);
    ASSERT_EQ(first.Hits.size(), 1u);
    EXPECT_EQ(first.Hits[0].attacker, bottle);
    EXPECT_EQ(first.Hits[0].damage, 7) << "int(1.5 x 5)";
    EXPECT_EQ(first.Hits[0].kind, 2);
    EXPECT_TRUE(second.Hits.empty());
    EXPECT_EQ(m->m_bottles.Count(), 0);
    EXPECT_EQ(played("SFX/GLASS3"), 0);
    EXPECT_EQ(effects(CEffect::TQ_EFFECT_BOMB), bursts);

    // A hero out of play is no target.
    first.m_bActive = false;
    m->ThrowBottle();
    frame(*m);
    EXPECT_TRUE(first.Hits.empty());
    EXPECT_EQ(second.Hits.size(), 1u);
}

TEST_F(BottleMonkey, ABottleFirstTouchingAWallFallsThroughEverythingAndStays)
{
    hero(100.0f, 300.0f);
    CBottleMonkey* m = monkey();
    m->ThrowBottle();
    CAttachActor* bottle = m->m_bottles.At(0);
    const float x = bottle->m_pos.X;
    Ground.touch(*bottle, 0.0f, -3.0f);
    EXPECT_FALSE(bottle->m_bCollide);
    // The push-out of a side contact is along its normal, here nothing in y.
    EXPECT_FLOAT_EQ(bottle->m_pos.X, x);
    Ground.touch(*bottle, -1.0f, -3.0f);
    for (int i = 0; i < 5; ++i)
        frame(*m);
    EXPECT_TRUE(bottle->m_bActive);
    EXPECT_GE(m->m_bottles.Count(), 1);
    EXPECT_EQ(m->m_bottles.At(0), bottle);
    // Contacts with separation 0 or with other actors count for nothing.
    m->ThrowBottle();
    CAttachActor* next = m->m_bottles.At(m->m_bottles.Count() - 1);
    Ground.touch(*next, -1.0f, 0.0f);
    Ground.touch(*next, -1.0f, -3.0f, false);
    EXPECT_TRUE(next->m_bCollide);
}

TEST_F(BottleMonkey, ItChasesAFarHeroUnhittableUntilNearOrAtItsLinesEnd)
{
    test::MonkeyHero& h = hero(500.0f, 300.0f);
    CBottleMonkey* m = monkey();
    frame(*m);
    ASSERT_EQ(m->GetCurrentState(), CBottleMonkeyPursueState::GetSingletonPtr());
    EXPECT_EQ(m->m_autoAimMask, 0) << "no weapon hits it while it runs";
    EXPECT_EQ(m->m_curAnim, CBottleMonkey::ANIM_RUN);
    const float x = m->m_pos.X;
    frame(*m);
    EXPECT_NEAR(m->m_pos.X - x, 12.0f, 0.01f) << "600 px/s along the line";
    EXPECT_FLOAT_EQ(m->m_pos.Y, 0.0f);
    ASSERT_TRUE(runUntil(*m, CBottleMonkeyThrowState::GetSingletonPtr()));
    EXPECT_LE(std::fabs(m->m_pos.X - h.m_pos.X), 150.0f);
    EXPECT_GT(std::fabs(m->m_pos.X - h.m_pos.X), 138.0f) << "it stops as soon as he is near";
    EXPECT_EQ(m->m_autoAimMask, -1);
    EXPECT_FLOAT_EQ(m->GetV().X, 0.0f);

    // A hero beyond the line's right end: it runs to the end and throws
    // from there, though he is far.
    h.place(2000.0f, 300.0f);
    ASSERT_TRUE(runUntil(*m, CBottleMonkeyPursueState::GetSingletonPtr()));
    ASSERT_TRUE(runUntil(*m, CBottleMonkeyThrowState::GetSingletonPtr()));
    EXPECT_EQ(m->m_lineEnd, CBottleMonkey::LINE_END_RIGHT);
    EXPECT_NEAR(m->m_pos.X, LINE_RIGHT, 12.0f);
    for (int i = 0; i < 50; ++i)
        frame(*m);
    EXPECT_EQ(m->GetCurrentState(), CBottleMonkeyThrowState::GetSingletonPtr()) << "nowhere to chase him";
    EXPECT_GT(m->m_bottles.Count(), 0);

    // Far on the open side, it chases again.
    h.place(400.0f, 300.0f);
    frame(*m);
    EXPECT_EQ(m->GetCurrentState(), CBottleMonkeyPursueState::GetSingletonPtr());
    EXPECT_LT(m->GetV().X, 0.0f);
}

TEST_F(BottleMonkey, HurtItBacksOffToTheLinesEndThenRunsAndLeapsAwayForGood)
{
    test::MonkeyHero& h = hero(100.0f, 300.0f);
    CBottleMonkey* m = monkey();
    frame(*m);
    ASSERT_TRUE(m->IsFace2Right());
    m->AddAttacker(&h, 20, 0);
    frame(*m);
    ASSERT_EQ(m->GetCurrentState(), CBottleMonkeyHurtState::GetSingletonPtr());
    EXPECT_EQ(m->GetHP(), 40) << "the hit's damage is taken on the change";
    EXPECT_EQ(m->m_curAnim, CBottleMonkey::ANIM_HURT);
    const float x = m->m_pos.X;
    for (int i = 0; i < 5; ++i)
        frame(*m);
    EXPECT_FLOAT_EQ(m->m_pos.X, x) << "it staggers first";

    // Backing off away from the side it faces, at 400 px/s, to the left end.
    for (int i = 0; i < 100 && m->m_curAnim != CBottleMonkey::ANIM_RUN; ++i)
        frame(*m);
    const float from = m->m_pos.X;
    frame(*m);
    EXPECT_NEAR(m->m_pos.X - from, -8.0f, 0.01f);
    // The hero keeps near; were he left 400 px behind, it would chase him.
    for (int i = 0; i < 500 && m->GetCurrentState() == CBottleMonkeyHurtState::GetSingletonPtr(); ++i) {
        h.place(m->m_pos.X + 100.0f, 300.0f);
        frame(*m);
    }
    ASSERT_EQ(m->GetCurrentState(), CBottleMonkeyRunAwayState::GetSingletonPtr());
    EXPECT_NEAR(m->m_pos.X, LINE_LEFT, 20.0f) << "at the end, or a frame's run from it";

    // Then it runs the way it faces, right along the whole line, and leaps.
    frame(*m);
    EXPECT_FLOAT_EQ(m->GetV().X, 600.0f);
    float top = m->m_pos.Y;
    for (int i = 0; i < 300 && m->m_pos.Y > -500.0f; ++i) {
        frame(*m);
        top = std::min(top, m->m_pos.Y);
    }
    EXPECT_NEAR(m->m_pos.X, LINE_RIGHT, 12.0f);
    EXPECT_FLOAT_EQ(m->GetV().Y, -1500.0f);
    EXPECT_LE(top, -500.0f) << "up and away";
    m->InActivate();
    EXPECT_TRUE(m->m_bRemoved);
    EXPECT_TRUE(m->CheckInActivate(0.0f, 0.0f));
    EXPECT_FALSE(Level.Lines.IsActorLocked(m));
}

TEST_F(BottleMonkey, AKillingHitSendsItAwayAtTheNextFrameAndAHeroFarOffCallsItBack)
{
    test::MonkeyHero& h = hero(100.0f, 300.0f);
    CBottleMonkey* dying = monkey();
    dying->AddAttacker(&h, 100, 0);
    frame(*dying);
    ASSERT_EQ(dying->GetCurrentState(), CBottleMonkeyHurtState::GetSingletonPtr());
    frame(*dying);
    EXPECT_EQ(dying->GetCurrentState(), CBottleMonkeyRunAwayState::GetSingletonPtr());

    // Hurt with the hero far off, it chases him instead of backing off.
    CBottleMonkey* m = monkey(-300.0f);
    m->AddAttacker(&h, 10, 0);
    frame(*m);
    ASSERT_EQ(m->GetCurrentState(), CBottleMonkeyHurtState::GetSingletonPtr());
    h.place(600.0f, 300.0f);
    frame(*m);
    EXPECT_EQ(m->GetCurrentState(), CBottleMonkeyPursueState::GetSingletonPtr());
}

TEST_F(BottleMonkey, DeactivatedWhileThrowingItComesBackAtItsSpawnPointThrowing)
{
    test::MonkeyHero& h = hero(500.0f, 300.0f);
    CBottleMonkey* m = monkey();
    for (int i = 0; i < 10; ++i)
        frame(*m);
    ASSERT_NE(m->m_pos.X, 0.0f);
    // Far beyond the view's widened sides it leaves play.
    EXPECT_FALSE(m->CheckInActivate(0.0f, 0.0f));
    EXPECT_TRUE(m->CheckInActivate(m->m_pos.X + 1080.0f + 540.0f + 200.0f, 0.0f));
    m->InActivate();
    EXPECT_FALSE(m->m_bRemoved);
    EXPECT_FALSE(Level.Lines.IsActorLocked(m));
    h.place(50.0f, 300.0f);
    m->Activate();
    EXPECT_FLOAT_EQ(m->m_pos.X, 0.0f);
    EXPECT_EQ(m->GetCurrentState(), CBottleMonkeyThrowState::GetSingletonPtr());
    EXPECT_TRUE(Level.Lines.IsActorLocked(m));
}

} // namespace
