// What both emitters share: their three pooled actors and their activation
// on a scaled box around the camera.

#include "ai/framework/AttachActorStateInit.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/intestine/ball/CShitBallJump.h"
#include "ai/intestine/ball/CShitBallScroll.h"

#include "game/ai/intestine/ball/BallEmitterTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>

namespace {

// Drives both emitter classes through the same tables of rows, so a shared rule is written once
// and only its numbers differ. The fixture makes each emitter with loaded, which reads its record,
// or active, which also calls Activate, and owns it until TearDown, so the raw pointers here stay
// valid for the whole test. The checks follow an emitter's life: LoadRes takes the balls,
// CheckActivate and CheckInActivate answer for a camera position, and Release gives the balls
// back. Those two checks are only asked here; the change of state comes from the tests calling
// Activate and InActivate.
class BallEmitters : public test::BallEmitterTest
{
};

TEST_F(BallEmitters, EachTakesThreeBallsOfItsSpriteThatNoWeaponAimsAtAndHidesItselfWhileActive)
{
    // Both emitters are built with the table, before the loop, so the second takes its actors
    // while the first still holds its own.
    const struct
    {
        CShitBallEmitter* emitter;
        int classId;
        int groundKind;
        float bounce;
        CState* state;
        int anims;
    } cases[] = {
        {loaded<CShitBall1>(3000, 1000), 87, CAttachActor::COLLIDE_BALL_BOUNCE, 0.25f, CShitBallJump::GetSingletonPtr(),
         2},
        {loaded<CShitBall2>(3000, 1000), 91, CAttachActor::COLLIDE_BALL_ROLL, 0.1f, CShitBallScroll::GetSingletonPtr(),
         4},
    };
    // Kept across both rows: the insert of an actor seen before fails, so six different actors are
    // needed to pass.
    std::set<CAttachActor*> taken;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.classId);
        CShitBallEmitter& emitter = *c.emitter;
        EXPECT_EQ(emitter.GetType(), TQ_MESSAGE_TAG_BALLOON);
        EXPECT_EQ(emitter.m_classId, c.classId);
        EXPECT_FALSE(emitter.HasCollision());
        EXPECT_EQ(emitter.GetMaxHP(), 1);
        EXPECT_EQ(emitter.m_timer, 0u);
        EXPECT_EQ(emitter.m_nextBall, 0);
        // The level loads it once more after its record.
        CAttachActor* const first[] = {emitter.m_balls[0], emitter.m_balls[1], emitter.m_balls[2]};
        // Loading again must keep the balls that Init took. Their pointers are copied beforehand
        // because the comparison needs the old values.
        ASSERT_TRUE(emitter.LoadRes());
        for (int i = 0; i < CShitBallEmitter::BALL_COUNT; ++i) {
            CAttachActor* ball = emitter.m_balls[i];
            // A null ball is dereferenced just below, so this ends the test instead of going on.
            ASSERT_NE(ball, nullptr);
            EXPECT_EQ(ball, first[i]) << "the same three actors";
            EXPECT_TRUE(taken.insert(ball).second) << "each its own";
            EXPECT_TRUE(ball->m_bInUse);
            ASSERT_NE(ball->m_pSprite, nullptr);
            EXPECT_EQ(ball->m_pSprite->GetNumberOfAnims(), c.anims);
            EXPECT_EQ(ball->m_collideType, c.groundKind);
            EXPECT_EQ(ball->GetMaxHP(), 1);
            EXPECT_EQ(ball->m_autoAimMask, 0);
            for (int kind : {WORM_ATTACK_WHIP, WORM_ATTACK_SHOOT, WORM_ATTACK_PLASMA})
                EXPECT_FALSE(ball->IsAutoAimingTarget(kind)) << kind;
        }

        emitter.Activate();
        EXPECT_TRUE(emitter.m_bActive);
        EXPECT_FALSE(emitter.m_visible);
        // The emitter runs the state of its class, while its balls wait in the common init state,
        // active but neither shown nor playing.
        EXPECT_EQ(emitter.GetCurrentState(), c.state);
        for (CAttachActor* ball : emitter.m_balls) {
            EXPECT_TRUE(ball->m_bActive);
            EXPECT_FALSE(ball->m_visible);
            EXPECT_FALSE(ball->m_playing);
            EXPECT_FLOAT_EQ(ball->m_bounce, c.bounce);
            EXPECT_EQ(ball->GetCurrentState(), AttachActorStateInit::GetSingletonPtr());
        }
        // Values that differ from the zeros after loading, so a reset in InActivate or Activate
        // would show.
        emitter.m_timer = 1234;
        emitter.m_nextBall = 2;
        emitter.InActivate();
        EXPECT_FALSE(emitter.m_bActive);
        for (CAttachActor* ball : emitter.m_balls)
            EXPECT_FALSE(ball->m_bActive);
        emitter.Activate();
        EXPECT_EQ(emitter.m_timer, 1234u) << "its clock goes on from where it stood";
        EXPECT_EQ(emitter.m_nextBall, 2);

        // Release empties m_balls, so the actors' return to the pool can only be seen through the
        // copies in first.
        emitter.Release();
        for (CAttachActor* ball : first)
            EXPECT_FALSE(ball->m_bInUse) << "back in the pool";
        for (CAttachActor* ball : emitter.m_balls)
            EXPECT_EQ(ball, nullptr);
    }
}

TEST_F(BallEmitters, AnEmitterWhoseSpriteCannotBeLoadedIsLeftOut)
{
    // SetUp has already written both sprites, so they are deleted again before the emitters load.
    for (const char* sprite : {test::GOLD_BALL_SPRITE, test::ORGAN_WHEEL_SPRITE})
        std::remove(Dir.path(sprite).c_str());
    // Built by hand because loaded expects Init to succeed.
    CShitBall1 balls;
    CShitBall2 wheels;
    EXPECT_FALSE(balls.LoadRes());
    EXPECT_FALSE(wheels.LoadRes());
}

TEST_F(BallEmitters, TheyActivateInsideTheirScaledBoxOnceArmedOutsideIt)
{
    // The body reaches 20 px each way; the ball emitter's box is four
    // widths and five heights of the default one, the wheel emitter's three
    // widths, three heights up and five down.
    const struct
    {
        const char* what;
        bool wheel;
        // The camera's position. At x 7980 the ball emitter's box begins at 7980 - 2960 = 5020,
        // just where the body ends (5000 + 20), and touching counts as inside; one pixel further
        // is outside.
        float cx;
        float cy;
        bool inside;
    } cases[] = {
        {"balls: left edge", false, 5000 + 2960 + 20, 5000, true},
        {"balls: past the left edge", false, 5000 + 2960 + 21, 5000, false},
        {"balls: right edge", false, 5000 - 2960 - 20, 5000, true},
        {"balls: past the right edge", false, 5000 - 2960 - 21, 5000, false},
        {"balls: top edge", false, 5000, 5000 + 2300 + 20, true},
        {"balls: past the top edge", false, 5000, 5000 + 2300 + 21, false},
        {"balls: bottom edge", false, 5000, 5000 - 2300 - 20, true},
        {"balls: past the bottom edge", false, 5000, 5000 - 2300 - 21, false},
        {"wheels: left edge", true, 5000 + 2220 + 20, 5000, true},
        {"wheels: past the left edge", true, 5000 + 2220 + 21, 5000, false},
        {"wheels: top edge", true, 5000, 5000 + 1380 + 20, true},
        {"wheels: past the top edge", true, 5000, 5000 + 1380 + 21, false},
        {"wheels: bottom edge", true, 5000, 5000 - 2300 - 20, true},
        {"wheels: past the bottom edge", true, 5000, 5000 - 2300 - 21, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CShitBallEmitter* emitter = c.wheel ? static_cast<CShitBallEmitter*>(loaded<CShitBall2>(5000, 5000))
                                            : static_cast<CShitBallEmitter*>(loaded<CShitBall1>(5000, 5000));
        // Left once by the camera, as after a deactivation.
        emitter->m_bActivateArmed = false;
        // Unarmed, the answer is no for every row, but the call has a side effect: a camera that
        // is outside arms the emitter for later calls.
        EXPECT_FALSE(emitter->CheckActivate(c.cx, c.cy)) << "not before the box was seen outside";
        EXPECT_EQ(emitter->m_bActivateArmed, !c.inside);
        // Armed by hand for the rows inside the box, which the call above left unarmed.
        emitter->m_bActivateArmed = true;
        EXPECT_EQ(emitter->CheckActivate(c.cx, c.cy), c.inside);
        emitter->Activate();
        EXPECT_FALSE(emitter->CheckActivate(c.cx, c.cy)) << "not while active";
    }
    // Armed and with the camera right on it, so only the removed flag can keep it from activating.
    CShitBall1* removed = loaded<CShitBall1>(5000, 5000);
    removed->m_bActivateArmed = true;
    removed->m_bRemoved = true;
    EXPECT_FALSE(removed->CheckActivate(5000, 5000));
}

TEST_F(BallEmitters, TheyLeavePlayBeyondTheirMultiplesOfTheDefaultOuterBox)
{
    const struct
    {
        const char* what;
        bool wheel;
        // How far the camera stands from the emitter, so "right" means the camera is to its right.
        // The limit itself still counts as in play: 4100 stays and 4100.5 leaves.
        float dx;
        float dy;
        bool out;
    } cases[] = {
        {"balls: 4100 right", false, 4100, 0, false},
        {"balls: past 4100 right", false, 4100.5f, 0, true},
        {"balls: 4100 left", false, -4100, 0, false},
        {"balls: past 4100 left", false, -4100.5f, 0, true},
        {"balls: 3240 down", false, 0, 3240, false},
        {"balls: past 3240 down", false, 0, 3240.5f, true},
        {"balls: past 3240 up", false, 0, -3240.5f, true},
        {"wheels: 2460 right", true, 2460, 0, false},
        {"wheels: past 2460 right", true, 2460.5f, 0, true},
        {"wheels: past 2460 left", true, -2460.5f, 0, true},
        {"wheels: 1620 up", true, 0, -1620, false},
        {"wheels: past 1620 up", true, 0, -1620.5f, true},
        {"wheels: past 1620 down", true, 0, 1620.5f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // For balls these limits lie beyond the activation reach, 4100 against 2980 across and
        // 3240 against 2320 in height, so a ball emitter does not drop out at the edge where it
        // came in.
        CShitBallEmitter* emitter = c.wheel ? static_cast<CShitBallEmitter*>(active<CShitBall2>(5000, 5000))
                                            : static_cast<CShitBallEmitter*>(active<CShitBall1>(5000, 5000));
        EXPECT_EQ(emitter->CheckInActivate(5000 + c.dx, 5000 + c.dy), c.out);
    }
}

} // namespace
