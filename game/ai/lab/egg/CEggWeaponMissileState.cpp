/*
 * Flies a missile through a rise, a spiral and a homing phase, chosen by its own clock. Enter sets
 * the rise going and restarts the clock; Update settles hits and landing first, then advances the
 * clock and steers. The spawn point doubles as the spiral's centre, so Enter overwrites it with
 * the place where the rise begins.
 */
#include "ai/lab/egg/CEggWeaponMissileState.h"

#include "ai/framework/CAttachActor.h"
#include "ai/framework/CEffect.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/lab/egg/EggWeaponSupport.h"
#include "common/runtime/Root.h"

#include <cmath>

namespace {

const float TWO_PI = 6.2831855f;
const float PI = 3.14159265f;
// 7.5 turns of pi: where the spiral ends.
const float SPIRAL_END = 23.5619455575943f;
const float DEG = 180.0f / PI;

// The sprite turned by phi about the missile's position.
void Turn(CAttachActor& missile, float phi)
{
    RenderFX* fx = missile.GetRenderFX();
    // A quaternion about the z axis takes half the angle of the turn.
    fx->SetRotate(vuz::core::quaternion(0.0f, 0.0f, std::sin(phi / 2.0f), std::cos(phi / 2.0f)));
    fx->m_pivotX = missile.m_pos.X;
    fx->m_pivotY = missile.m_pos.Y;
}

void Spiral(CAttachActor& missile, float theta)
{
    // Zeroing the speed also makes this test fail from the next frame on, so the centre's Y is
    // fixed once. Its X stays that of the launch.
    if (std::fabs(missile.m_v.Y) > 0.001f) {
        // The rise is over: the spiral turns about the point it stopped at.
        missile.SetV(0.0f, 0.0f);
        missile.SetA(0.0f, 0.0f);
        missile.m_spawnPos.Y = missile.m_pos.Y;
    }
    // Grows by 30 px a second from 40: at 1400 ms it is (42000 - 12000) / 1000 + 40 = 70. The
    // arithmetic is unsigned and would wrap below 400 ms, so call this only after SPIRAL_START.
    const unsigned radius = (30u * missile.m_time - 12000u) / 1000u + 40u;
    const float r = static_cast<float>(radius);
    missile.SetPosition(missile.m_spawnPos.X - r * std::cos(theta), missile.m_spawnPos.Y - r * std::sin(theta), 0.0f);
    Turn(missile, theta);
}

void Home(CAttachActor& missile, const CActor& target)
{
    const float dx = target.m_pos.X - missile.m_pos.X;
    const float dy = target.m_pos.Y + 20.0f - missile.m_pos.Y;
    const float alpha = CEggWeaponMissileState::DirectionAngle(dx, dy);
    // A target less than 45 degrees below is approached in a 45-degree dive.
    float x = dx;
    float y = dy;
    // For dx = -100, dy = 30 the angle is about 197 degrees; x becomes -30, as long as y, which
    // gives the dive to the left. The other branch mirrors it to the right.
    if (alpha >= 180.0f && alpha <= 225.0f)
        x = -dy;
    else if (alpha >= 315.0f && alpha <= 360.0f)
        x = dy;
    const float length = std::sqrt(x * x + y * y);
    // A zero vector is left as it is, since dividing by its length would spoil the speed.
    if (length > 0.0f) {
        x /= length;
        y /= length;
    }
    missile.SetV(CEggWeaponMissileState::HOMING_SPEED * x, CEggWeaponMissileState::HOMING_SPEED * y);
    // Heading straight up is 90 degrees and gives no turn; heading right is 0 degrees and gives a
    // quarter turn.
    Turn(missile, PI / 2.0f - CEggWeaponMissileState::DirectionAngle(x, y) / DEG);
}

} // namespace

float CEggWeaponMissileState::DirectionAngle(float x, float y)
{
    // Negating y makes up positive: (0, 1), straight down on screen, gives -90, which becomes 270.
    float degrees = std::atan2(-y, x) * DEG;
    if (degrees < 0.0f)
        degrees += 360.0f;
    return degrees;
}

void CEggWeaponMissileState::Enter(CStateMachine* machine)
{
    CAttachActor& missile = Child(machine);
    missile.SetAnimation(ANIM_MISSILE, -1, true);
    missile.m_time = 0;
    // The owner's facing flag is set while it looks left.
    const float side = missile.m_owner && missile.m_owner->IsFace2Right() ? -49.0f : 49.0f;
    missile.SetPosition(missile.m_pos.X + side, missile.m_pos.Y - 220.0f, 0.0f);
    missile.m_spawnPos = vuz::core::vector2df(missile.m_pos.X, missile.m_pos.Y);
    missile.SetV(0.0f, -600.0f);
    missile.SetA(-400.0f, 0.0f);
}

void CEggWeaponMissileState::Update(CStateMachine* machine)
{
    CAttachActor& missile = Child(machine);
    const bool hit = HurtTouchingAliveHeroes(missile, ACTOR_ATTACK_EGG, ACTOR_ATTACK_GENERAL);
    if (hit || missile.HasAttacker() || missile.m_bOnGround)
        Burst(missile, missile.m_bOnGround ? CEffect::TQ_EFFECT_BOMB : CEffect::TQ_EFFECT_DIE);

    missile.m_time += FrameIntervalTime();
    if (missile.m_time > SPIRAL_START && !missile.IsDead()) {
        // One full turn a second. The limit of 7.5 pi is 3.75 turns, so homing takes over about
        // 3750 ms after the spiral began.
        const float theta = static_cast<float>(missile.m_time - SPIRAL_START) * TWO_PI / 1000.0f;
        if (theta < SPIRAL_END)
            Spiral(missile, theta);
        else if (const CActor* target = OwnerTarget(missile))
            Home(missile, *target);
    }
    CActorState::Update(machine);
}
