/*
 * Carries the bee off at a constant velocity set once on entry, then chooses between hovering and
 * chasing by where the climb has brought it.
 */
#include "ai/elect/bee/CElectBeeStateFlyUp.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateChase.h"
#include "ai/elect/bee/CElectBeeStateIdle.h"
#include "ai/elect/bee/CElectBeeStateWait.h"
#include "ai/framework/AnimationLoops.h"

bool CElectBeeStateFlyUp::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectBeeStateFlyUp::Enter(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    // Read by Hurt: a hit from here on resumes the climb, not the chase.
    bee->m_bApproach = false;
    bee->SetAnimation(CElectBee::ANIM_FLY, LOOP_FOREVER, true);
    // Y grows downwards, so the minus sign is what makes it climb.
    bee->SetV(bee->IsFace2Right() ? ELECTBEE_FLYUP_SPEED_X : -ELECTBEE_FLYUP_SPEED_X, -ELECTBEE_FLYUP_SPEED_Y);
}

CState* CElectBeeStateFlyUp::ChangeToNextState(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    if (CState* hit = bee->HitState())
        return hit;
    // Losing the hero ends the climb even short of the top.
    if (bee->CheckIdle())
        return CElectBeeStateIdle::GetSingletonPtr();
    if (!bee->ArriveTop())
        return nullptr;
    if (bee->CheckReady())
        return CElectBeeStateWait::GetSingletonPtr();
    return CElectBeeStateChase::GetSingletonPtr();
}
