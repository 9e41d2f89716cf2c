/*
 * Holds the boss stunned until its time runs out or a whip hits. Enter restarts both clocks and
 * draws the length and the first drift, Update advances the clocks and redraws the drift, and two
 * checks choose between aiming and fleeing. Both checks change the boss when they succeed, so call
 * them only where the returned state is then entered.
 */
#include "ai/space/boss/CMindrookStun.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/space/boss/CMindrook.h"
#include "ai/space/boss/CMindrookAiming.h"
#include "ai/space/boss/CMindrookFlee.h"
#include "utility/Math.h"

namespace {

const int SHORT_STUN = 4000;
const int LONG_STUN = 8000;
// The stun ends once at most this much of it is left, ms.
const unsigned STUN_END_WINDOW = 99;
// ms between new drifts, and the drifts' ranges: speeds from -half to
// range - half - 1, px/s.
const int WANDER_TIME = 491;
const int ENTER_DRIFT = 200;
const int WANDER_DRIFT = 500;

void Drift(CMindrook* boss, int range)
{
    // x drawn first.
    const int vx = Math::Rand() % range - range / 2;
    const int vy = Math::Rand() % range - range / 2;
    boss->SetV(static_cast<float>(vx), static_cast<float>(vy));
}

} // namespace

bool CMindrookStun::Init()
{
    m_checkFuncs = {ChangeFunctionToAim, ChangeFunctionToFlee};
    return true;
}

bool CMindrookStun::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMindrookStun::Enter(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    boss->m_wanderTime = 0;
    boss->m_stunTime = 0;
    boss->SetAnimation(CMindrook::ANIM_STUN, -1, true);
    boss->m_stunDuration = Math::Rand() % 2 == 1 ? SHORT_STUN : LONG_STUN;
    Drift(boss, ENTER_DRIFT);
}

void CMindrookStun::Exit(CStateMachine*) {}

void CMindrookStun::Update(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    const int dt = static_cast<int>(boss->FrameMs());
    boss->m_stunTime += dt;
    boss->m_wanderTime += dt;
    if (boss->m_wanderTime >= WANDER_TIME) {
        // Set to 0 rather than reduced by WANDER_TIME, so the overshoot is dropped: with 16 ms
        // frames a drift lasts 31 frames, 496 ms.
        boss->m_wanderTime = 0;
        Drift(boss, WANDER_DRIFT);
    }
    CActorState::Update(machine);
}

// In a stun of 4000 ms, 3900 ms passed leaves 100 and the boss stays; 3901 leaves 99 and ends it.
// A time past the duration wraps to a huge value and does not count as ended.
CState* CMindrookStun::ChangeFunctionToAim(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    // Unsigned on purpose: frames never pass the 100 ms window.
    if (static_cast<unsigned>(boss->m_stunDuration - boss->m_stunTime) > STUN_END_WINDOW)
        return nullptr;
    boss->m_aimTime = 0;
    return CMindrookAiming::GetSingletonPtr();
}

CState* CMindrookStun::ChangeFunctionToFlee(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    if (!boss->IsHitBy(WORM_ATTACK_WHIP))
        return nullptr;
    ++boss->m_whipHits;
    // Must come before the flee starts: CMindrookFlee asks IsDead to choose between returning to
    // aim and escaping.
    boss->SetHP(boss->GetHP() - 1);
    return CMindrookFlee::GetSingletonPtr();
}
