/*
 * Keeps the bee bobbing on the spot by flipping its vertical speed on a timer, while the check
 * looks for a hit or a hero in range.
 */
#include "ai/elect/bee/CElectBeeStateIdle.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateChase.h"
#include "ai/framework/AnimationLoops.h"

bool CElectBeeStateIdle::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CElectBeeStateIdle::Enter(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    bee->SetAnimation(CElectBee::ANIM_FLY, LOOP_FOREVER, true);
    // Only turns it right; with no target, or one to its left, the facing stays as it was.
    if (bee->m_pTarget && bee->m_pos.X < bee->m_pTarget->m_pos.X)
        bee->SetFace2(true);
    bee->SetA(0.0f, 0.0f);
    bee->SetV(0.0f, CElectBee::ELECTBEE_FLAP_SPEED);
    bee->ResetTime();
}

void CElectBeeStateIdle::Update(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    // CheckTimeOut restarts the mark itself, so the flips repeat: 180 px/s for 300 ms is about 54
    // px down, then the same back up.
    if (bee->CheckTimeOut(CElectBee::ELECTBEE_FLAP_TIME))
        bee->m_v.Y = -bee->m_v.Y;
    CActorState::Update(machine);
}

CState* CElectBeeStateIdle::ChangeToNextState(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    if (CState* hit = bee->HitState())
        return hit;
    // When this is false it has already set the target that Chase goes for.
    if (bee->CheckIdle())
        return nullptr;
    return CElectBeeStateChase::GetSingletonPtr();
}
