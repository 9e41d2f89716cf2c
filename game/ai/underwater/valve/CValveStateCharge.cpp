/*
 * Keeps the valve here while m_boundActor is set; once it is null, including on arrival from Wait,
 * the IsDead check leads on to CValveStateDead.
 */
#include "ai/underwater/valve/CValveStateCharge.h"

#include "ai/underwater/valve/CValve.h"
#include "ai/underwater/valve/CValveStateDead.h"

bool CValveStateCharge::Init()
{
    m_checkFuncs.push_back(IsDead);
    return true;
}

void CValveStateCharge::Enter(CStateMachine* machine)
{
    CValve::CastPointer(machine)->SetAnimation(CValve::ANIM_VALVE, -1, true);
}

CState* CValveStateCharge::IsDead(CStateMachine* machine)
{
    return CValve::CastPointer(machine)->m_boundActor ? nullptr : CValveStateDead::GetSingletonPtr();
}
