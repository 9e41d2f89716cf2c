/*
 * Wipes what an earlier life may have left behind, speed, facing, attacker and aim mask, and moves
 * on to CRavenStateNormal without condition the first time its check runs.
 */
#include "ai/junkyard/raven/CRavenStateInit.h"

#include "ai/junkyard/raven/CRaven.h"
#include "ai/junkyard/raven/CRavenStateNormal.h"

bool CRavenStateInit::Init()
{
    m_checkFuncs.push_back(IsWait);
    return true;
}

void CRavenStateInit::Enter(CStateMachine* machine)
{
    CRaven* raven = CRaven::CastPointer(machine);
    raven->ResetVX();
    raven->ResetVY();
    raven->SetFace2(false);
    raven->CleanAttackerInfo();
    raven->m_autoAimMask = -1;
}

CState* CRavenStateInit::IsWait(CStateMachine* machine)
{
    CRaven::CastPointer(machine);
    return CRavenStateNormal::GetSingletonPtr();
}
