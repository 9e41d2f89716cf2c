// The gold ball emitter: a ball every 2400 ms, dropped from the emitter,
// reused in turn, hopping on its squashed frame, hurting heroes it touches
// and gone left of x 100.

#include "ai/hero/CWeaponInfo.h"

#include "game/ai/framework/GroundContacts.h"
#include "game/ai/intestine/ball/BallEmitterTestSupport.h"

#include <gtest/gtest.h>

namespace {

using test::MechanismHero;
using vuz::core::vector2df;

// Steps one active emitter frame by frame and watches its balls from the drop, through flight and
// landing, to the hop. Each frame forgets the heroes' earlier attacks, moves the clock and then
// updates the emitter, which handles its balls in that same call. Most tests get their ball from
// drop and then overwrite its position, speed or animation to set up one case. They mostly use
// frames of 0 ms, so the clock and gravity do not disturb the values just set.
class GoldBalls : public test::BallEmitterTest
{
protected:
    static constexpr float X = 3000.0f;
    static constexpr float Y = 1000.0f;

    // The next ball dropped in a frame that takes no time.
    CAttachActor* drop(CShitBall1& emitter)
    {
        // The interval must be exceeded, not just reached, and a frame of 0 ms adds nothing to the
        // timer.
        emitter.m_timer = CShitBall1::RELEASE_INTERVAL + 1;
        // Read before the frame, which advances the counter. The counter may stand at 3 after the
        // last ball and wraps only at the next drop, which then takes ball 0.
        const int index = emitter.m_nextBall > 2 ? 0 : emitter.m_nextBall;
        frame(emitter, 0);
        return emitter.m_balls[index];
    }
};

TEST_F(GoldBalls, ABallDropsOnlyOnceMoreThan2400MsHavePassed)
{
    CShitBall1* emitter = active<CShitBall1>(X, Y);
    // 24 frames of 100 ms bring the timer to exactly 2400.
    for (int i = 0; i < 24; ++i)
        frame(*emitter, 100);
    EXPECT_EQ(emitter->m_timer, 2400u);
    EXPECT_EQ(visibleBalls(*emitter), 0) << "exactly 2400 ms drops nothing";
    frame(*emitter, 1);
    // The timer restarts from 0; the 1 ms above the interval is not carried over.
    EXPECT_EQ(emitter->m_timer, 0u);
    EXPECT_EQ(visibleBalls(*emitter), 1);
    EXPECT_TRUE(emitter->m_balls[0]->m_visible);
    EXPECT_EQ(emitter->m_nextBall, 1);
}

TEST_F(GoldBalls, ADroppedBallStartsAtTheEmitterFallingAndFlyingAndTheyComeInTurn)
{
    CShitBall1* emitter = active<CShitBall1>(X, Y);
    const int order[] = {0, 1, 2, 0, 1};
    for (int n = 0; n < 5; ++n) {
        SCOPED_TRACE(n);
        // The fourth and fifth drops take balls 0 and 1 again although they are still visible, so
        // a ball in play is simply taken back.
        CAttachActor* expected = emitter->m_balls[order[n]];
        // Where the ball lay before: its puff shows there.
        expected->SetPosition(500.0f + n, 700.0f, 0.0f);
        // Cleared so that the check below proves the drop itself turns ground contact on.
        expected->m_bCollide = false;
        const size_t puffsBefore = puffs().size();
        CAttachActor* ball = drop(*emitter);
        ASSERT_EQ(ball, expected);
        ASSERT_EQ(puffs().size(), puffsBefore + 1);
        EXPECT_FLOAT_EQ(puffs().back().x, 500.0f + n);
        EXPECT_FLOAT_EQ(puffs().back().y, 700.0f);
        EXPECT_FLOAT_EQ(ball->m_pos.X, X);
        EXPECT_FLOAT_EQ(ball->m_pos.Y, Y);
        // Y grows downwards, so a positive speed is a fall.
        EXPECT_EQ(ball->GetV(), vector2df(0.0f, 300.0f));
        EXPECT_EQ(ball->GetA(), vector2df(0.0f, 2000.0f));
        EXPECT_TRUE(ball->m_visible);
        EXPECT_TRUE(ball->m_playing);
        EXPECT_TRUE(ball->m_bCollide) << "it lands on ground again";
        EXPECT_EQ(ball->m_curAnim, CShitBall1::ANIM_FLY);
        EXPECT_TRUE(ball->IsFace2Right());
    }
    EXPECT_EQ(emitter->m_nextBall, 2);

    // It falls from there on its own.
    CAttachActor* ball = emitter->m_balls[1];
    frame(*emitter, 100);
    // At its starting 300 px/s alone it would fall 30 px in 100 ms; anything beyond that comes
    // from the acceleration.
    EXPECT_GT(ball->m_pos.Y, Y + 30.0f);
    EXPECT_GT(ball->GetV().Y, 300.0f);
}

TEST_F(GoldBalls, ABallLeftOfX100IsHiddenAndHurtsNobody)
{
    const struct
    {
        float x;
        bool hidden;
    } cases[] = {{100.0f, false}, {99.9f, true}, {-300.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        CShitBall1* emitter = active<CShitBall1>(X, Y);
        CAttachActor* ball = drop(*emitter);
        MechanismHero& hero = Heroes.Add(Level, 0.0f, 0.0f);
        // At x 99.9 the ball's body still overlaps this box, so it is the hiding and not a lack of
        // contact that spares the hero.
        hero.Box = vuz::core::rect<int>(0, 1000, 200, 1100);
        ball->SetPosition(c.x, 1050.0f, 0.0f);
        frame(*emitter, 0);
        EXPECT_EQ(ball->m_visible, !c.hidden);
        EXPECT_EQ(ball->m_playing, !c.hidden);
        EXPECT_EQ(hero.HasAttacker(), !c.hidden);
        if (!c.hidden) {
            EXPECT_EQ(hero.GetAttackerInfo(0).attacker, ball);
            EXPECT_EQ(hero.GetAttackerInfo(0).kind, ACTOR_ATTACK_SHITBALL);
            // The damage carries the hero's index: 100 for index 0, 101 for index 1.
            EXPECT_EQ(hero.GetAttackerInfo(0).damage, hero.GetPlayerIndex() + 100);
        }
        // A hidden ball stays hidden wherever it rolls until it is dropped again.
        ball->SetPosition(1000.0f, 1050.0f, 0.0f);
        frame(*emitter, 0);
        EXPECT_EQ(ball->m_visible, !c.hidden);
        // The hero stays in the level for the following rows, so its box is moved to where no ball
        // of this test comes.
        Heroes.List.back()->Box = vuz::core::rect<int>(-1000, -1000, -990, -990);
    }
    EXPECT_EQ(ACTOR_ATTACK_SHITBALL, 21);
}

TEST_F(GoldBalls, EveryHeroItsBoxOverlapsStrictlyIsHurt)
{
    CShitBall1* emitter = active<CShitBall1>(X, Y);
    CAttachActor* ball = drop(*emitter);
    ball->SetPosition(1000.0f, 1000.0f, 0.0f);
    MechanismHero& inside = Heroes.Add(Level, 0.0f, 0.0f);
    MechanismHero& overlapping = Heroes.Add(Level, 0.0f, 0.0f);
    MechanismHero& touching = Heroes.Add(Level, 0.0f, 0.0f);
    inside.Box = vuz::core::rect<int>(995, 995, 1005, 1005);
    // The ball covers 980 to 1020 both ways, so this box overlaps it by a single pixel across and
    // down, while the next one starts right at its edge.
    overlapping.Box = vuz::core::rect<int>(1019, 900, 1100, 981);
    touching.Box = vuz::core::rect<int>(1020, 900, 1100, 1100);
    frame(*emitter, 0);
    EXPECT_TRUE(inside.HasAttacker());
    EXPECT_TRUE(overlapping.HasAttacker());
    EXPECT_FALSE(touching.HasAttacker()) << "edge to edge is no touch";
    EXPECT_FALSE(emitter->m_balls[1]->m_visible);
}

TEST_F(GoldBalls, ItFacesItsHorizontalSpeedAndFliesOnceAfterItsSquash)
{
    CShitBall1* emitter = active<CShitBall1>(X, Y);
    CAttachActor* ball = drop(*emitter);
    const struct
    {
        // A ball without horizontal speed faces right.
        float vx;
        bool right;
    } faces[] = {{-1.0f, false}, {0.0f, true}, {250.0f, true}};
    for (const auto& f : faces) {
        ball->SetV(f.vx, 0.0f);
        ball->SetA(0.0f, 0.0f);
        frame(*emitter, 0);
        EXPECT_EQ(ball->IsFace2Right(), f.right) << f.vx;
    }

    ball->SetAnimation(CShitBall1::ANIM_SQUASH, 1, true);
    frame(*emitter, 0);
    EXPECT_EQ(ball->m_curAnim, CShitBall1::ANIM_SQUASH) << "the squash plays out first";
    // One tick past the whole length, so the squash has ended before the next frame looks at it.
    ball->AddTime(ball->GetCurrentAnimationTotalTime() + 1.0f);
    ASSERT_TRUE(ball->HasEnded());
    frame(*emitter, 0);
    EXPECT_EQ(ball->m_curAnim, CShitBall1::ANIM_FLY);
    ball->AddTime(ball->GetCurrentAnimationTotalTime() + 1.0f);
    EXPECT_TRUE(ball->HasEnded()) << "the flight after a squash plays once";
}

TEST_F(GoldBalls, OnGroundItWaitsForItsSquashedFrameThenHopsHigh)
{
    // A flat floor high up and one deep in the level.
    const struct
    {
        float y;
        // Upward speeds are negative. The hop is checked against a range, and the deeper floor
        // expects the weaker one.
        float vyLow;
        float vyHigh;
    } cases[] = {{3000.0f, -1400.0f, -1100.0f}, {4500.0f, -1200.0f, -1000.0f}};
    test::GroundContacts ground;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        CShitBall1* emitter = active<CShitBall1>(X, c.y);
        CAttachActor* ball = drop(*emitter);
        ball->SetV(0.0f, 900.0f);
        ground.touch(*ball, -1.0f);
        EXPECT_EQ(ball->m_curAnim, CShitBall1::ANIM_SQUASH);
        EXPECT_EQ(ball->GetV(), vector2df(0.0f, 0.0f)) << "it stops and waits";
        // A speed other than 0, to tell a contact that leaves the ball alone from one that stops
        // it again.
        ball->SetV(0.0f, 40.0f);
        ground.touch(*ball, -1.0f);
        EXPECT_EQ(ball->GetV(), vector2df(0.0f, 40.0f)) << "frame 0 shows: no hop yet";
        // The squash has two steps of 10 ticks, so three quarters of it, 15 ticks, lies in the
        // second step, which shows frame 1.
        ball->AddTime(ball->GetCurrentAnimationTotalTime() * 0.75f);
        ASSERT_EQ(ball->m_pSprite->GetFrameFromAFrame(0, ball->m_curAFrame), 1);
        ground.touch(*ball, -1.0f);
        EXPECT_FLOAT_EQ(ball->GetV().X, 0.0f) << "on flat ground straight up";
        EXPECT_GE(ball->GetV().Y, c.vyLow);
        EXPECT_LE(ball->GetV().Y, c.vyHigh);
        EXPECT_TRUE(ball->m_bOnGround);
    }
}

} // namespace
