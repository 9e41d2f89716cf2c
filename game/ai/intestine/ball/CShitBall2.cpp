/*
 * Lets wheels roll from the emitter at a fixed interval and steers them at fixed world points.
 * Update runs the clock, releases a wheel or hides them all, then hands each wheel to UpdateWheel,
 * which caps its fall, hurts heroes, swallows it at set heights and calls FollowCourse before
 * choosing the animation. FollowCourse relies on m_bOnGround and switches m_bCollide off and on
 * again. World y grows downward, so a positive speed falls and subtracting from y lifts.
 */
#include "ai/intestine/ball/CShitBall2.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/intestine/ball/CShitBallScroll.h"
#include "common/runtime/Root.h"

#include <cmath>
#include <cstdlib>

const vuz::core::vector2df CShitBall2::FLY_POS_1(2086.0f, 4479.0f);
const vuz::core::vector2df CShitBall2::FLY_POS_2(2034.0f, 8155.0f);
const vuz::core::vector2df CShitBall2::FLY_POS_3(447.0f, 2473.0f);
const vuz::core::vector2df CShitBall2::FLY_POS_4(384.0f, 2200.0f);

namespace {

// Factors of the default activation box: left and right, top, bottom.
const float BALL2_ACTIVATE_X = 3.0f;
const float BALL2_ACTIVATE_TOP = 3.0f;
const float BALL2_ACTIVATE_BOTTOM = 5.0f;
const float INACTIVATE_FACTOR = 3.0f;
const vuz::core::vector2df BALL2_RELEASE_V(0.0f, 0.0f);
const vuz::core::vector2df BALL2_RELEASE_A(0.0f, 2000.0f);
// No wheel starts while the camera centre is strictly inside this box.
const float BLOCKED_LEFT = 1900.0f;
const float BLOCKED_RIGHT = 3200.0f;
const float BLOCKED_TOP = 5100.0f;
const float BLOCKED_BOTTOM = 5900.0f;
// Wheels below this world y, or within the band about the other height,
// are swallowed.
const float SWALLOW_BELOW_Y = 9050.0f;
const float SWALLOW_BAND_Y = 5970.0f;
const int SWALLOW_BAND_HALF = 99;
// At a course point (px) a landed wheel falls gently from standing.
const float COURSE_RADIUS = 70.0f;
const vuz::core::vector2df COURSE_A(0.0f, 1000.0f);
// Thrown from the first point, through any ground until it is 200 px away.
const vuz::core::vector2df LAUNCH_V(1200.0f, 250.0f);
const float LAUNCH_GROUND_AGAIN = 200.0f;
const float LIFT = 100.0f;
// Speeds (px/s) above which the faster animations show.
const float FAST = 500.0f;
const float MEDIUM = 200.0f;
const float SLOW = 50.0f;

float Distance(const vuz::core::vector3df& p, const vuz::core::vector2df& q)
{
    const float dx = p.X - q.X;
    const float dy = p.Y - q.Y;
    return std::sqrt(dx * dx + dy * dy);
}

} // namespace

CShitBall2::CShitBall2()
    : CShitBallEmitter(CLASS_ID, CAttachActor::COLLIDE_BALL_ROLL, BOUNCE_FACTOR,
                       {BALL2_ACTIVATE_X, BALL2_ACTIVATE_TOP, BALL2_ACTIVATE_BOTTOM})
{
}

CState* CShitBall2::OwnState()
{
    return CShitBallScroll::GetSingletonPtr();
}

bool CShitBall2::IsHeroNear() const
{
    // Dropping the fraction makes the reach just under 50 px on each axis: 49.9 becomes 49 and is
    // near, 50.0 is not. With no hero or several, SoleHero gives null and nothing is held.
    const CActor* hero = SoleHero();
    return hero && std::abs(static_cast<int>(m_pos.X - hero->m_pos.X)) <= HERO_NEAR
           && std::abs(static_cast<int>(m_pos.Y - hero->m_pos.Y)) <= HERO_NEAR;
}

bool CShitBall2::IsReleaseBlocked()
{
    const IActorLevel* level = IActorLevel::Current();
    if (!level)
        return false;
    const vuz::core::vector2df c = level->GetCameraCentre();
    return c.X > BLOCKED_LEFT && c.X < BLOCKED_RIGHT && c.Y > BLOCKED_TOP && c.Y < BLOCKED_BOTTOM;
}

int CShitBall2::AnimForSpeed(float speed)
{
    // The limits are exclusive: speed (300, 400) has length 500 and shows animation 1, not 0.
    if (speed > FAST)
        return 0;
    if (speed > MEDIUM)
        return 1;
    if (speed > SLOW)
        return 2;
    return 3;
}

bool CShitBall2::CheckInActivate(float cx, float cy)
{
    const float dx = cx - m_pos.X;
    const float dy = cy - m_pos.Y;
    if (dx < INACTIVATE_FACTOR * ACTOR_DEFAULT_INACTIVATE_BOX_LEFT
        || dx > INACTIVATE_FACTOR * ACTOR_DEFAULT_INACTIVATE_BOX_RIGHT
        || dy < INACTIVATE_FACTOR * ACTOR_DEFAULT_INACTIVATE_BOX_TOP
        || dy > INACTIVATE_FACTOR * ACTOR_DEFAULT_INACTIVATE_BOX_BOTTOM)
        return true;
    return IsHeroNear();
}

void CShitBall2::Update()
{
    // A lone hero at the emitter holds its clock.
    if (!IsHeroNear()) {
        // Near the hero m_timer is left as it is, not reset, so the wait goes on from there.
        m_timer += FrameIntervalTime();
        if (m_timer > RELEASE_INTERVAL) {
            m_timer = 0;
            if (m_nextBall > BALL_COUNT - 1)
                m_nextBall = 0;
            if (!IsReleaseBlocked()) {
                ReleaseBall(BALL2_RELEASE_V, BALL2_RELEASE_A);
            } else {
                // A release that falls due in the blocked area hides the wheels already under way
                // and, as the clock was reset, the next try comes a full interval later.
                for (CAttachActor* wheel : m_balls)
                    if (wheel)
                        HideBall(wheel);
            }
        }
    }
    for (CAttachActor* wheel : m_balls)
        if (wheel)
            UpdateWheel(wheel);
    CActor::Update();
}

void CShitBall2::UpdateWheel(CAttachActor* wheel)
{
    // Capped before wheel->Update(), so that call already sees the limited speed; hidden wheels
    // are capped too.
    if (wheel->m_v.Y > MAX_FALL_SPEED)
        wheel->m_v.Y = MAX_FALL_SPEED;
    if (wheel->m_visible) {
        HurtTouchedHeroes(wheel);
        const float y = wheel->m_pos.Y;
        // Truncation widens the band to just under 100 px: y 5870.5 gives 99 and is swallowed,
        // 5870.0 gives 100 and is not.
        if (y > SWALLOW_BELOW_Y || std::abs(static_cast<int>(y - SWALLOW_BAND_Y)) <= SWALLOW_BAND_HALF) {
            PlayDeathPuff(wheel->m_pos.X, wheel->m_pos.Y);
            HideBall(wheel);
        }
        FollowCourse(wheel);
        const vuz::core::vector2df& v = wheel->m_v;
        const int anim = AnimForSpeed(std::sqrt(v.X * v.X + v.Y * v.Y));
        // Set only on a change, because setting it every frame would start the loop over.
        if (anim != wheel->m_curAnim)
            wheel->SetAnimation(anim, LOOP_FOREVER, true);
    }
    wheel->Update();
}

void CShitBall2::FollowCourse(CAttachActor* wheel)
{
    const float d1 = Distance(wheel->m_pos, FLY_POS_1);
    const float d2 = Distance(wheel->m_pos, FLY_POS_2);
    const float d3 = Distance(wheel->m_pos, FLY_POS_3);
    const float d4 = Distance(wheel->m_pos, FLY_POS_4);
    const bool atPoint = d1 < COURSE_RADIUS || d2 < COURSE_RADIUS || d3 < COURSE_RADIUS || d4 < COURSE_RADIUS;
    // The circles do not overlap, the closest two centres being about 280 px apart, so a wheel is
    // at one point at most. Clearing m_bOnGround keeps this from repeating until the wheel is
    // marked as landed again.
    if (atPoint && wheel->m_bOnGround) {
        wheel->m_bOnGround = false;
        wheel->SetA(COURSE_A);
        wheel->m_v.Y = 0.0f;
        if (d1 < COURSE_RADIUS) {
            wheel->SetV(LAUNCH_V);
            wheel->m_bCollide = false;
        }
        if (d2 < COURSE_RADIUS)
            wheel->SetPosition(wheel->m_pos.X, wheel->m_pos.Y - LIFT, 0.0f);
    }
    // Between 70 and 200 px nothing changes: a launched wheel still passes through the ground, one
    // rolling in still lands.
    if (d1 >= LAUNCH_GROUND_AGAIN)
        wheel->m_bCollide = true;
}
