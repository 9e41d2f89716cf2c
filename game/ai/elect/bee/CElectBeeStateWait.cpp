/*
 * Stops the bee at its hover point for ELECTBEE_WAIT_TIME, then passes it to Prepare. A hero
 * moving out of range does not cut the wait short; a hit does.
 */
#include "ai/elect/bee/CElectBeeStateWait.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStatePrepare.h"
#include "ai/framework/AnimationLoops.h"
#include "core/vuzMath.h"

bool CElectBeeStateWait::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectBeeStateWait::Enter(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    bee->m_bApproach = true;
    bee->ResetTime();
    // The chase leaves its velocity behind; without this the bee would drift off the hover point.
    bee->SetV(0.0f, 0.0f);
    bee->SetA(0.0f, 0.0f);
    bee->SetAnimation(CElectBee::ANIM_FLY, LOOP_FOREVER, true);
}

CState* CElectBeeStateWait::ChangeToNextState(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    if (CState* hit = bee->HitState())
        return hit;
    if (bee->CheckTimeOut(vuz::core::truncateSaturated<unsigned>(ELECTBEE_WAIT_TIME)))
        return CElectBeeStatePrepare::GetSingletonPtr();
    return nullptr;
}
