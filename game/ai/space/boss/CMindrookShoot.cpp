/*
 * Runs one throw between rounds of aiming. Enter starts the throw animation and launches the hook,
 * Update keeps the boss facing its target, and the end of the animation leads back to aiming
 * unless a shot stuns it.
 */
#include "ai/space/boss/CMindrookShoot.h"

#include "ai/space/boss/CMindrook.h"
#include "ai/space/boss/CMindrookAiming.h"
#include "common/sound/CSoundManager.h"

bool CMindrookShoot::Init()
{
    // The stun test is shared with aiming; m_aimTime stands still during a throw, so its guard
    // time counts aiming only.
    m_checkFuncs = {ChangeFunctionToAim, CMindrookAiming::ChangeFunctionToStun};
    return true;
}

bool CMindrookShoot::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMindrookShoot::Enter(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    if (CSoundManager* sounds = CSoundManager::GetSingleton())
        sounds->PlaySound("SFX/SCOOTER2", 0, true);
    if (!boss->m_pTarget)
        return;
    const bool steep = boss->m_curAnim == CMindrook::ANIM_AIM_STEEP;
    boss->SetAnimation(steep ? CMindrook::ANIM_THROW_STEEP : CMindrook::ANIM_THROW, 1, true);
    boss->LaunchHook();
}

void CMindrookShoot::Exit(CStateMachine* machine)
{
    // A target is picked again on leaving, for a stun as well as for aiming, so the next throw may
    // go to another hero.
    CMindrook::CastPointer(machine)->PickTarget();
}

void CMindrookShoot::Update(CStateMachine* machine)
{
    CMindrook* boss = CMindrook::CastPointer(machine);
    if (boss->m_pTarget)
        boss->SetFace2(!(boss->m_pTarget->m_pos.X > boss->m_pos.X));
    // It drifts on with the velocity it had while aiming.
    CActorState::Update(machine);
}

CState* CMindrookShoot::ChangeFunctionToAim(CStateMachine* machine)
{
    return CMindrook::CastPointer(machine)->HasEnded() ? CMindrookAiming::GetSingletonPtr() : nullptr;
}
