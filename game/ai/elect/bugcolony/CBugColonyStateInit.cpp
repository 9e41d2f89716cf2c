/*
 * Gives a new colony its starting state, whose one check answers with the idle state
 * unconditionally, without looking at the machine.
 */
#include "ai/elect/bugcolony/CBugColonyStateInit.h"

#include "ai/elect/bugcolony/CBugColonyStateIdle.h"

bool CBugColonyStateInit::Init()
{
    m_checkFuncs = {InitToWait};
    return true;
}

bool CBugColonyStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

CState* CBugColonyStateInit::InitToWait(CStateMachine*)
{
    return CBugColonyStateIdle::GetSingletonPtr();
}
