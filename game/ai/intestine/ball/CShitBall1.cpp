/*
 * Drops a gold ball at a fixed interval and looks after each ball in flight. Update runs the
 * clock, takes a ball from the base class through ReleaseBall, then passes each existing ball to
 * UpdateBall before the emitter's own update. Hidden balls are updated too; only their touch,
 * animation and facing are skipped.
 */
#include "ai/intestine/ball/CShitBall1.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/intestine/ball/CShitBallJump.h"
#include "common/runtime/Root.h"

namespace {

// Factors of the default activation box: left and right, top, bottom.
const float BALL1_ACTIVATE_X = 4.0f;
const float BALL1_ACTIVATE_TOP = 5.0f;
const float BALL1_ACTIVATE_BOTTOM = 5.0f;
const float INACTIVATE_X = 5.0f;
const float INACTIVATE_Y = 6.0f;
// px/s and px/s^2 of a dropped ball.
const vuz::core::vector2df BALL1_RELEASE_V(0.0f, 300.0f);
const vuz::core::vector2df BALL1_RELEASE_A(0.0f, 2000.0f);

} // namespace

CShitBall1::CShitBall1()
    : CShitBallEmitter(CLASS_ID, CAttachActor::COLLIDE_BALL_BOUNCE, BOUNCE_FACTOR,
                       {BALL1_ACTIVATE_X, BALL1_ACTIVATE_TOP, BALL1_ACTIVATE_BOTTOM})
{
}

CState* CShitBall1::OwnState()
{
    return CShitBallJump::GetSingletonPtr();
}

bool CShitBall1::CheckInActivate(float cx, float cy)
{
    const float dx = cx - m_pos.X;
    const float dy = cy - m_pos.Y;
    return dx < INACTIVATE_X * ACTOR_DEFAULT_INACTIVATE_BOX_LEFT || dx > INACTIVATE_X * ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT
           || dy < INACTIVATE_Y * ACTOR_DEFAULT_INACTIVATE_BOX_TOP
           || dy > INACTIVATE_Y * ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM;
}

void CShitBall1::Update()
{
    m_timer += FrameIntervalTime();
    // The excess is dropped, not carried over: with 16 ms frames the sum is 2400 after 150 frames,
    // which is not enough, and the ball comes on frame 151.
    if (m_timer > RELEASE_INTERVAL) {
        m_timer = 0;
        if (CAttachActor* ball = ReleaseBall(BALL1_RELEASE_V, BALL1_RELEASE_A))
            ball->SetAnimation(ANIM_FLY, LOOP_FOREVER, true);
    }
    for (CAttachActor* ball : m_balls)
        if (ball)
            UpdateBall(ball);
    CActor::Update();
}

void CShitBall1::UpdateBall(CAttachActor* ball)
{
    // Tested first, so a ball hidden here no longer hurts anyone in this frame.
    if (ball->m_pos.X < VANISH_X)
        HideBall(ball);
    if (ball->m_visible) {
        HurtTouchedHeroes(ball);
        // After the squash of a bounce it flies again, once through.
        if (ball->m_curAnim == ANIM_SQUASH && ball->HasEnded())
            ball->SetAnimation(ANIM_FLY, 1, true);
        ball->SetFace2(ball->m_v.X >= 0.0f);
    }
    ball->Update();
}
