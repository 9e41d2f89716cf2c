/*
 * Passes the cat on to Patrol without a condition or a look at the machine.
 */
#include "ai/underwater/cat/CHerculesStateInit.h"

#include "ai/underwater/cat/CHerculesStatePatrol.h"

bool CHerculesStateInit::Init()
{
    m_checkFuncs.push_back(IsPatrol);
    return true;
}

CState* CHerculesStateInit::IsPatrol(CStateMachine*)
{
    return CHerculesStatePatrol::GetSingletonPtr();
}
