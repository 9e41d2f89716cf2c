// The pump monkey: any hit while it works makes it laugh, stops the actor
// its record names (the first of that id) and sends it flying up for good;
// later hits change nothing, its hit points never drop, and a record naming
// no actor freezes nothing.

#include "ai/lab/pumpmonkey/CPumpMonkey.h"

#include "game/ai/lab/eyewindow/MonkeyTestSupport.h"

#include <gtest/gtest.h>

namespace {

class PumpMonkey : public test::MonkeyTest
{
protected:
    // An actor of the level with that record id, playing.
    CActor* worked(int id)
    {
        CActor* actor = make<CPumpMonkey>(record(CPumpMonkey::CLASS_ID, 0, 0));
        actor->m_id = id;
        actor->m_playing = true;
        return actor;
    }

    CPumpMonkey* monkey(int attachId, float x = 100.0f, float y = 0.0f)
    {
        std::vector<short> fields = record(CPumpMonkey::CLASS_ID, static_cast<int>(x), static_cast<int>(y));
        fields[CActor::RECORD_ID] = 50;
        fields[CActor::RECORD_ATTACH_ACTOR_ID] = static_cast<short>(attachId);
        CPumpMonkey* m = make<CPumpMonkey>(fields);
        m->Activate();
        return m;
    }

    void frame(CPumpMonkey& m)
    {
        tick();
        m.Update();
    }

    // Frames until the hit animation has given way to the flight.
    void untilFlying(CPumpMonkey& m)
    {
        for (int i = 0; i < 100 && m.m_curAnim != CPumpMonkey::ANIM_FLY; ++i)
            frame(m);
    }
};

TEST_F(PumpMonkey, AnyHitWhileWorkingMakesItLaughStopsItsActorAndSendsItUpForGood)
{
    for (int kind : {0, 1, 2, 27}) {
        SCOPED_TRACE(kind);
        CActor* window = worked(7);
        CPumpMonkey* m = monkey(7);
        EXPECT_EQ(m->m_pAttachActor, window);
        const int hp = m->GetHP();
        for (int i = 0; i < 10; ++i)
            frame(*m);
        EXPECT_EQ(m->m_curAnim, CPumpMonkey::ANIM_WORK);
        EXPECT_TRUE(window->m_playing);

        Played.clear();
        m->AddAttacker(window, 40, kind);
        frame(*m);
        EXPECT_EQ(m->m_curAnim, CPumpMonkey::ANIM_HIT);
        EXPECT_EQ(played("SFX/LAUGH3"), 1);
        EXPECT_FALSE(window->m_playing) << "stopped on its frame";
        EXPECT_EQ(m->GetHP(), hp) << "a hit costs nothing";
        EXPECT_FLOAT_EQ(m->m_pos.Y, 0.0f) << "it laughs where it stands";

        untilFlying(*m);
        ASSERT_EQ(m->m_curAnim, CPumpMonkey::ANIM_FLY);
        const float y = m->m_pos.Y;
        for (int i = 0; i < 50; ++i)
            frame(*m);
        EXPECT_NEAR(m->m_pos.Y, y - 400.0f, 10.0f) << "400 px/s up for a second";
        EXPECT_FLOAT_EQ(m->m_pos.X, 100.0f);
        EXPECT_FALSE(window->m_playing) << "nothing restarts it";

        // Out of view, it is out of play.
        m->InActivate();
        EXPECT_TRUE(m->m_bRemoved);
        Level.Actors.clear();
        Actors.clear();
    }
}

TEST_F(PumpMonkey, HitsDuringItsLaughOrFlightChangeNothing)
{
    worked(7);
    CPumpMonkey* m = monkey(7);
    m->AddAttacker(m, 40, 0);
    frame(*m);
    ASSERT_EQ(m->m_curAnim, CPumpMonkey::ANIM_HIT);
    Played.clear();
    m->AddAttacker(m, 40, 0);
    frame(*m);
    EXPECT_EQ(m->m_curAnim, CPumpMonkey::ANIM_HIT);
    EXPECT_EQ(played("SFX/LAUGH3"), 0);
    untilFlying(*m);
    m->AddAttacker(m, 40, 0);
    frame(*m);
    EXPECT_EQ(m->m_curAnim, CPumpMonkey::ANIM_FLY);
    EXPECT_EQ(played("SFX/LAUGH3"), 0);
    EXPECT_LT(m->GetV().Y, 0.0f);
}

TEST_F(PumpMonkey, OnlyTheFirstActorOfItsIdFreezesAndNoneWithoutOne)
{
    CActor* first = worked(7);
    CActor* second = worked(7);
    CPumpMonkey* m = monkey(7);
    m->AddAttacker(m, 40, 0);
    frame(*m);
    EXPECT_FALSE(first->m_playing);
    EXPECT_TRUE(second->m_playing);

    // A record naming no actor of the level: it still laughs and flies off,
    // and every actor plays on.
    CPumpMonkey* lone = monkey(99);
    EXPECT_EQ(lone->m_pAttachActor, nullptr);
    Played.clear();
    lone->AddAttacker(lone, 40, 0);
    frame(*lone);
    EXPECT_EQ(played("SFX/LAUGH3"), 1);
    EXPECT_TRUE(second->m_playing);
    for (vuz::u32 i = 0; i < Level.Actors.size(); ++i) {
        if (Level.Actors[i] != first && Level.Actors[i] != lone) {
            EXPECT_TRUE(Level.Actors[i]->m_playing);
        }
    }
    untilFlying(*lone);
    EXPECT_EQ(lone->m_curAnim, CPumpMonkey::ANIM_FLY);
}

TEST_F(PumpMonkey, DeactivatedBeforeItFliesItComesBackWorkingWithItsActorStillStopped)
{
    CActor* window = worked(7);
    CPumpMonkey* working = monkey(7);
    working->InActivate();
    EXPECT_FALSE(working->m_bRemoved);
    working->Activate();
    EXPECT_EQ(working->m_curAnim, CPumpMonkey::ANIM_WORK);

    working->AddAttacker(working, 40, 0);
    frame(*working);
    working->InActivate();
    EXPECT_FALSE(working->m_bRemoved) << "deactivated during its laugh";
    working->Activate();
    EXPECT_EQ(working->m_curAnim, CPumpMonkey::ANIM_WORK);
    EXPECT_FALSE(window->m_playing);
}

} // namespace
