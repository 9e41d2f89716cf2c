/*
 * Passes straight on to CValveStateWait: its one check returns that state without any condition.
 */
#include "ai/underwater/valve/CValveStateInit.h"

#include "ai/underwater/valve/CValveStateWait.h"

bool CValveStateInit::Init()
{
    m_checkFuncs.push_back(IsWait);
    return true;
}

CState* CValveStateInit::IsWait(CStateMachine*)
{
    return CValveStateWait::GetSingletonPtr();
}
