/*
 * Sets the valve animation on entry and marks the actor removed only from Update, not from Enter.
 */
#include "ai/underwater/valve/CValveStateDead.h"

#include "ai/underwater/valve/CValve.h"

void CValveStateDead::Enter(CStateMachine* machine)
{
    CValve::CastPointer(machine)->SetAnimation(CValve::ANIM_VALVE, -1, true);
}

void CValveStateDead::Update(CStateMachine* machine)
{
    CValve::CastPointer(machine)->m_bRemoved = true;
}
