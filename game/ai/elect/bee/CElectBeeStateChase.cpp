/*
 * Flies the bee at its hero: entry picks the nearest one and a starting velocity, then each update
 * steers, tries a sting and leaves the way out to the check registered in Init.
 */
#include "ai/elect/bee/CElectBeeStateChase.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateIdle.h"
#include "ai/elect/bee/CElectBeeStateWait.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/IActorLevel.h"

bool CElectBeeStateChase::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectBeeStateChase::Enter(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    bee->m_bApproach = true;
    bee->ResetTime();
    bee->SetAnimation(CElectBee::ANIM_FLY, LOOP_FOREVER, true);
    // Without a level the target of an earlier state stays, possibly null, which the next line
    // allows for.
    if (const IActorLevel* level = IActorLevel::Current())
        bee->m_pTarget = level->GetNearestMainPlayer(bee, NEAR_ORIENTATION_XY);
    const bool toRight = bee->m_pTarget && bee->m_pos.X < bee->m_pTarget->m_pos.X;
    bee->SetV(toRight ? ELECTBEE_CHASE_SPEED : -ELECTBEE_CHASE_SPEED, 0.0f);
}

void CElectBeeStateChase::Update(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    bee->SteerChase();
    bee->CheckAttackTarget();
    CActorState::Update(machine);
}

CState* CElectBeeStateChase::ChangeToNextState(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    // A hit outranks arriving, and arriving outranks losing the hero. CheckIdle comes last because
    // it may also switch the target, so CheckReady has measured against the hero just chased.
    if (CState* hit = bee->HitState())
        return hit;
    if (bee->CheckReady())
        return CElectBeeStateWait::GetSingletonPtr();
    if (bee->CheckIdle())
        return CElectBeeStateIdle::GetSingletonPtr();
    return nullptr;
}
