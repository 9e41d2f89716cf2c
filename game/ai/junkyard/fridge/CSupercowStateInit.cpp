/*
 * Clears the cow's acceleration and passes it on to the waiting state without any condition, at
 * the first check.
 */
#include "ai/junkyard/fridge/CSupercowStateInit.h"

#include "ai/junkyard/fridge/CSupercow.h"
#include "ai/junkyard/fridge/CSupercowStateWait.h"

bool CSupercowStateInit::Init()
{
    m_checkFuncs.push_back(InitToWait);
    return true;
}

CState* CSupercowStateInit::InitToWait(CStateMachine* machine)
{
    CSupercow::CastPointer(machine)->SetA(0.0f, 0.0f);
    return CSupercowStateWait::GetSingletonPtr();
}
