/*
 * Supplies the test for going back to idling, passed when no bug of the colony's own is within the
 * camera.
 */
#include "ai/elect/bugcolony/CBugColonyStateAttack.h"

#include "ai/elect/bugcolony/CBugColony.h"
#include "ai/elect/bugcolony/CBugColonyStateIdle.h"

bool CBugColonyStateAttack::Release()
{
    m_checkFuncs.clear();
    return true;
}

CState* CBugColonyStateAttack::IsIdle(CStateMachine* machine)
{
    return CBugColony::CastPointer(machine)->IsAllBugOutOfScreen() ? CBugColonyStateIdle::GetSingletonPtr() : nullptr;
}
