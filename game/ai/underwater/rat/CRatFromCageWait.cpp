/*
 * Holds the rat for good: entering starts ANIM_APPEAR and zeroes its speed, and the one registered
 * check answers null, so no change is requested.
 */
#include "ai/underwater/rat/CRatFromCageWait.h"

#include "ai/underwater/rat/CRatFromCage.h"

bool CRatFromCageWait::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToRun);
    return true;
}

void CRatFromCageWait::Enter(CStateMachine* machine)
{
    CRatFromCage* rat = CRatFromCage::CastPointer(machine);
    rat->SetAnimation(CRatFromCage::ANIM_APPEAR, 1, true);
    rat->SetV(0.0f, 0.0f);
}

CState* CRatFromCageWait::ChangeFunctionToRun(CStateMachine*)
{
    return nullptr;
}
