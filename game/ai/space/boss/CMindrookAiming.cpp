/*
 * Steers the boss around its target between throws. Enter draws a first waypoint; each update with
 * a target rebuilds the waypoints around it, flies toward the drawn one and keeps the boss facing
 * the target. Reaching a waypoint raises m_bReadyToShoot, which ChangeFunctionToShoot takes to
 * start a throw. The state object is a singleton, so clocks, flags and waypoints are kept in
 * CMindrook.
 */
#include "ai/space/boss/CMindrookAiming.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/space/boss/CMindrook.h"
#include "ai/space/boss/CMindrookShoot.h"
#include "ai/space/boss/CMindrookStun.h"
#include "utility/Math.h"

#include <cmath>

namespace {

// A shot stuns the boss only after this much aiming since its last stun, ms.
const int STUN_GUARD_TIME = 1000;
// Within this of its waypoint the boss throws, px.
const float ARRIVED = 50.0f;
// Flight speeds by the distance to the waypoint, px/s.
const float FAR_DISTANCE = 500.0f;
const float MID_DISTANCE = 300.0f;
const float FAR_SPEED = 1000.0f;
const float MID_SPEED = 800.0f;
const float NEAR_SPEED = 600.0f;
// Slopes of the look down that pick the aiming pose.
const float LEVEL_SLOPE = 0.1f;
const float STEEP_SLOPE = 2.0f;

// Offsets of the waypoints from the target, px.
const float WAYPOINT_OFFSETS[CMindrook::WAYPOINT_COUNT][2] = {
    {-500.0f, -400.0f}, {-500.0f, -250.0f}, {-500.0f, -50.0f}, {-300.0f, -400.0f}, {-300.0f, -250.0f},
    {-300.0f, -50.0f},  {0.0f, -400.0f},    {300.0f, -400.0f}, {300.0f, -250.0f},  {300.0f, -50.0f},
    {500.0f, -400.0f},  {500.0f, -250.0f},  {500.0f, -50.0f},
};

// A target 300 px aside and 150 px below gives 150 / 300 = 0.5, the plain pose; 15 px below gives
// 0.05, the level one. With no sideways gap but some height the slope is infinite and falls
// through to steep.
int PoseFor(float slope)
{
    if (slope >= LEVEL_SLOPE && slope <= STEEP_SLOPE)
        return CMindrook::ANIM_AIM;
    if (slope >= 0.0f && slope < LEVEL_SLOPE)
        return CMindrook::ANIM_AIM_LEVEL;
    // Steeper, or no slope at all when both differences are 0.
    return CMindrook::ANIM_AIM_STEEP;
}

void FlyToWaypoint(CMindrook* boss)
{
    const vuz::core::vector2df& point = boss->m_waypoints[boss->m_waypointIndex];
    const float dx = point.X - boss->m_pos.X;
    const float dy = point.Y - boss->m_pos.Y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    // The velocity is left as it was on arrival, so the boss glides on into the throw. The early
    // return also keeps a distance of 0 out of the division below.
    if (distance < ARRIVED) {
        boss->m_bReadyToShoot = true;
        boss->m_waypointIndex = Math::Rand() % CMindrook::WAYPOINT_COUNT;
        return;
    }
    const float speed = distance > FAR_DISTANCE ? FAR_SPEED : distance > MID_DISTANCE ? MID_SPEED : NEAR_SPEED;
    // dx and dy over the distance give a unit vector: for (300, 400) the distance is 500, not
    // above FAR_DISTANCE, so the speed is 800 and the velocity (480, 640).
    boss->SetV(dx / distance * speed, dy / distance * speed);
}

} // namespace

bool CMindrookAiming::Init()
{
    m_checkFuncs = {ChangeFunctionToShoot, ChangeFunctionToStun};
    return true;
}

bool CMindrookAiming::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMindrookAiming::Enter(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    boss->m_waypointIndex = Math::Rand() % CMindrook::WAYPOINT_COUNT;
    boss->m_bReadyToShoot = false;
    if (boss->m_pTarget)
        boss->m_bHeroOnRight = boss->m_pos.X < boss->m_pTarget->m_pos.X;
    boss->SetAnimation(CMindrook::ANIM_AIM, 1, true);
    boss->SetFace2(!boss->m_bHeroOnRight);
}

void CMindrookAiming::Exit(CStateMachine*) {}

void CMindrookAiming::Update(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    const CActor* target = boss->m_pTarget;
    if (!target)
        return;
    // Y grows downward; a target above the boss counts as level with it, so the slope cannot be
    // negative.
    const float below = target->m_pos.Y < boss->m_pos.Y ? 0.0f : target->m_pos.Y - boss->m_pos.Y;
    const float slope = below / std::fabs(target->m_pos.X - boss->m_pos.X);
    // Enter does not clear this clock, so it adds up over several rounds of aiming and throwing.
    boss->m_aimTime += static_cast<int>(boss->FrameMs());
    if (boss->HasEnded())
        boss->SetAnimation(PoseFor(slope), 1, true);
    for (int i = 0; i < CMindrook::WAYPOINT_COUNT; ++i)
        boss->m_waypoints[i] = vuz::core::vector2df(target->m_pos.X + WAYPOINT_OFFSETS[i][0],
                                                    target->m_pos.Y + WAYPOINT_OFFSETS[i][1]);
    FlyToWaypoint(boss);
    const bool heroOnRight = target->m_pos.X > boss->m_pos.X;
    if (heroOnRight != boss->m_bHeroOnRight) {
        boss->m_bHeroOnRight = heroOnRight;
        boss->SetFace2(!heroOnRight);
        // Replaces a pose picked above in the same frame; the next pose waits until this turn has
        // ended.
        boss->SetAnimation(CMindrook::ANIM_TURN, 1, true);
    }
    CActorState::Update(machine);
}

CState* CMindrookAiming::ChangeFunctionToShoot(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    if (!boss->m_bReadyToShoot)
        return nullptr;
    boss->m_bReadyToShoot = false;
    return CMindrookShoot::GetSingletonPtr();
}

CState* CMindrookAiming::ChangeFunctionToStun(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    if (!boss->HasAttacker() || boss->m_aimTime <= STUN_GUARD_TIME || !boss->IsHitBy(WORM_ATTACK_SHOOT))
        return nullptr;
    return CMindrookStun::GetSingletonPtr();
}
