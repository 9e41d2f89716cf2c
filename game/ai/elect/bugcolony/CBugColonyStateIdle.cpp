/*
 * Runs the colony's pause: entry refills the countdown, each update takes the frame's time off it,
 * and IsAttack names the attack state once nothing is left.
 */
#include "ai/elect/bugcolony/CBugColonyStateIdle.h"

#include "ai/elect/bugcolony/CBugColony.h"
#include "ai/elect/bugcolony/CBugColonyStateAttack.h"

bool CBugColonyStateIdle::Init()
{
    m_checkFuncs = {IsAttack};
    return true;
}

bool CBugColonyStateIdle::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CBugColonyStateIdle::Enter(CStateMachine* machine)
{
    CBugColony::CastPointer(machine)->ResetIdleTime();
}

void CBugColonyStateIdle::Update(CStateMachine* machine)
{
    CBugColony::CastPointer(machine)->UpdateIdleTime();
}

CState* CBugColonyStateIdle::IsAttack(CStateMachine* machine)
{
    // A BUG_IDLETIME of zero or less counts as over from the moment of entry.
    return CBugColony::CastPointer(machine)->IsIdleEnd() ? CBugColonyStateAttack::GetSingletonPtr() : nullptr;
}
