/*
 * Resets the valve on entry, runs UpdateWait while it is free, and moves on to CValveStateCharge
 * once the IsCharge check passes.
 */
#include "ai/underwater/valve/CValveStateWait.h"

#include "ai/framework/CBubblesEffect.h"
#include "ai/underwater/valve/CValve.h"
#include "ai/underwater/valve/CValveStateCharge.h"

bool CValveStateWait::Init()
{
    m_checkFuncs.push_back(IsCharge);
    return true;
}

void CValveStateWait::Enter(CStateMachine* machine)
{
    CValve* valve = CValve::CastPointer(machine);
    valve->SetV(0.0f, 0.0f);
    valve->SetA(0.0f, 0.0f);
    valve->m_boundActor = nullptr;
    valve->SetAnimation(CValve::ANIM_VALVE, -1, true);
    valve->m_bubbleTime = CBubblesEffect::GetBubbleIntervalTime();
}

void CValveStateWait::Update(CStateMachine* machine)
{
    CValve::CastPointer(machine)->UpdateWait();
}

CState* CValveStateWait::IsCharge(CStateMachine* machine)
{
    const CValve* valve = CValve::CastPointer(machine);
    // A used-up valve whose actor is already gone still goes through Charge, whose own check then
    // finds no bound actor and returns Dead.
    return valve->m_boundActor || valve->m_bUsedUp ? CValveStateCharge::GetSingletonPtr() : nullptr;
}
