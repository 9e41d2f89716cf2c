#include "ai/framework/CActorInitState.h"
#include "ai/framework/TQMessageTag.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/elecball/CLevinBall.h"

#include "game/ai/lab/organ/OrganTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using test::LabHero;

const float BALL_X = 1000.0f;
const float BALL_Y = 500.0f;

// The ball: its collision box 40 x 40 about its position, its attack box
// from 40 left to 40 right and 100 above to 20 below; one discharge of two
// steps of two ticks.
contentgen::SpriteData levinBallSprite()
{
    contentgen::SpriteData s;
    s.Images = {{"ball.bmp", 128, 128}};
    s.Modules = {test::spriteModule(0, 80, 120)};
    contentgen::SpriteFrame frame = test::boxFrame(0, {-20, -20, 20, 20});
    frame.Rects.push_back({-40, -100, 40, 20});
    s.Frames = {frame};
    contentgen::fitFrameBox(s, 0);
    contentgen::SpriteAnim anim;
    anim.AFrames = {{0, 2, 0, 0, 0}, {0, 2, 0, 0, 0}};
    s.Anims = {anim};
    return s;
}

class LevinBall : public test::LabWorldTest
{
protected:
    void SetUp() override
    {
        LabWorldTest::SetUp();
        writeClassSprite(test::ELEC_BALL_SPRITE, levinBallSprite());
    }

    std::unique_ptr<CLevinBall> activated()
    {
        std::unique_ptr<CLevinBall> ball = make<CLevinBall>();
        EXPECT_TRUE(
            ball->Init(record(CLevinBall::CLASS_ID, static_cast<int>(BALL_X), static_cast<int>(BALL_Y)).data()));
        ball->Activate();
        return ball;
    }
};

TEST_F(LevinBall, ItWaitsHiddenAndNoWeaponOfTheHeroReachesIt)
{
    std::unique_ptr<CLevinBall> ball = activated();
    EXPECT_EQ(ball->GetType(), TQ_MESSAGE_TAG_ELECTRIC);
    EXPECT_EQ(ball->m_classId, 76);
    EXPECT_TRUE(ball->HasCollision());
    for (int kind : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA})
        EXPECT_FALSE(ball->IsAutoAimingTarget(kind)) << kind;
    EXPECT_FALSE(ball->m_visible);
    EXPECT_FALSE(ball->m_bTriggered);
    EXPECT_EQ(ball->GetCurrentState(), CActorInitState::GetSingletonPtr());
    frame(*ball);
    EXPECT_FALSE(ball->m_bTriggered) << "no hero";
    EXPECT_TRUE(ball->Release());
}

TEST_F(LevinBall, OnlyALivingHerosFeetComingDownOnItsUpperHalfSetItOff)
{
    // Its upper half spans y 480 .. 500; a hero's feet are the lowest
    // quarter of his 40 px box, 10 px above where he stands.
    const struct
    {
        const char* what;
        float x, y, vy;
        bool alive;
        bool triggers;
    } cases[] = {
        {"standing in it", BALL_X, BALL_Y - 10, 0.0f, true, true},
        {"falling onto it", BALL_X, BALL_Y - 10, 500.0f, true, true},
        {"jumping up through it", BALL_X, BALL_Y - 10, -1.0f, true, false},
        {"feet just above its top", BALL_X, BALL_Y - 20, 0.0f, true, false},
        {"feet just into its top", BALL_X, BALL_Y - 19, 0.0f, true, true},
        {"feet at its middle", BALL_X, BALL_Y + 10, 0.0f, true, false},
        {"feet just above its middle", BALL_X, BALL_Y + 9, 0.0f, true, true},
        {"beside it, edge to edge", BALL_X + 30, BALL_Y - 10, 0.0f, true, false},
        {"a dead hero", BALL_X, BALL_Y - 10, 0.0f, false, false},
        {"only his body in it", BALL_X, BALL_Y + 30, 0.0f, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Heroes.clear();
        Level.Players.clear();
        LabHero& hero = addHero(c.x, c.y);
        hero.SetV(0.0f, c.vy);
        hero.m_bActive = c.alive;
        std::unique_ptr<CLevinBall> ball = activated();
        frame(*ball);
        EXPECT_EQ(ball->m_bTriggered, c.triggers);
    }
}

TEST_F(LevinBall, ItDischargesOnceTheDelayIsExceededThenWaitsForTheNextStep)
{
    LabHero& hero = addHero(BALL_X, BALL_Y - 10);
    // Never on the ball, in reach of its arcs.
    LabHero& beside = addHero(BALL_X + 30, BALL_Y - 50);
    std::unique_ptr<CLevinBall> ball = activated();
    frame(*ball, 500);
    EXPECT_TRUE(ball->m_bTriggered);
    EXPECT_EQ(ball->m_chargeTime, 500u);
    frame(*ball, 500);
    EXPECT_FALSE(ball->m_visible) << "exactly the delay is not enough";
    EXPECT_FALSE(hero.HasAttacker());
    frame(*ball, 1);
    ASSERT_TRUE(ball->m_visible);
    EXPECT_EQ(ball->m_curAnim, CLevinBall::ANIM_DISCHARGE);
    EXPECT_EQ(played("SFX/ELECTRICBUZZ"), 1);
    for (LabHero* h : {&hero, &beside}) {
        ASSERT_TRUE(h->HasAttacker());
        EXPECT_EQ(h->GetAttackerInfo(0).attacker, ball.get());
        EXPECT_EQ(h->GetAttackerInfo(0).kind, ACTOR_ATTACK_ELECTRIC);
    }

    // Every update of the discharge hurts; standing on it changes nothing.
    // The discharge plays 187.5 ms: it ends in the tenth 20 ms frame and
    // the ball hides in the eleventh.
    const int frames = frameWhile(*ball, [&] { return ball->m_visible; });
    EXPECT_EQ(frames, 11);
    EXPECT_EQ(hero.DamageKinds.size(), static_cast<size_t>(frames + 1));
    EXPECT_EQ(played("SFX/ELECTRICBUZZ"), 1);
    EXPECT_FALSE(ball->m_bTriggered);
    EXPECT_EQ(ball->m_chargeTime, 0u);

    // Still on it, he sets it off again at once: a full delay again.
    frame(*ball, 1000);
    EXPECT_TRUE(ball->m_bTriggered);
    EXPECT_FALSE(ball->m_visible);
    frame(*ball, 1);
    EXPECT_TRUE(ball->m_visible);
}

TEST_F(LevinBall, AHeroSteppingOffDuringTheDelayDoesNotStopIt)
{
    LabHero& hero = addHero(BALL_X, BALL_Y - 10);
    std::unique_ptr<CLevinBall> ball = activated();
    frame(*ball);
    ASSERT_TRUE(ball->m_bTriggered);
    hero.place(BALL_X + 300, BALL_Y);
    frame(*ball, 980);
    EXPECT_FALSE(ball->m_visible);
    frame(*ball, 1);
    EXPECT_TRUE(ball->m_visible);
    EXPECT_FALSE(hero.HasAttacker()) << "out of its reach";

    // Activation brings it back to waiting.
    ball->InActivate();
    ball->Activate();
    EXPECT_FALSE(ball->m_visible);
    EXPECT_FALSE(ball->m_bTriggered);
    EXPECT_EQ(ball->m_chargeTime, 0u);
}

} // namespace
