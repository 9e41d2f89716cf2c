/*
 * Watches the dive without steering it, so the bee keeps the velocity it arrived with.
 */
#include "ai/elect/bee/CElectBeeStateFlyDown.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateAttack.h"
#include "ai/elect/bee/CElectBeeStateChase.h"
#include "ai/elect/bee/CElectBeeStateIdle.h"

bool CElectBeeStateFlyDown::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

CState* CElectBeeStateFlyDown::ChangeToNextState(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    // The sting is tried before the hit is read, so when both fall on one frame the bee goes to
    // Attack.
    if (bee->CheckAttackTarget())
        return CElectBeeStateAttack::GetSingletonPtr();
    if (CState* hit = bee->HitState())
        return hit;
    // With y down and the point at 0, a bee at Y 200 turns back at once, one at Y -50 dives on.
    if (bee->m_vDivePoint.Y < bee->m_pos.Y)
        return CElectBeeStateChase::GetSingletonPtr();
    if (bee->CheckIdle())
        return CElectBeeStateIdle::GetSingletonPtr();
    return nullptr;
}
