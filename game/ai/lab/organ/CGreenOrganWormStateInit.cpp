/*
 * Passes a newly activated green organ on to its normal state: Enter stops it, turns it left and
 * drops earlier hits, and the single check names the next state without any condition.
 */
#include "ai/lab/organ/CGreenOrganWormStateInit.h"

#include "ai/lab/organ/CGreenOrganWorm.h"
#include "ai/lab/organ/CGreenOrganWormStateNormal.h"

bool CGreenOrganWormStateInit::Init()
{
    m_checkFuncs = {IsWait};
    return true;
}

bool CGreenOrganWormStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CGreenOrganWormStateInit::Enter(CStateMachine* machine)
{
    CGreenOrganWorm* organ = CGreenOrganWorm::CastPointer(machine);
    organ->SetV(0.0f, 0.0f);
    organ->SetFace2(false);
    organ->CleanAttackerInfo();
}

void CGreenOrganWormStateInit::Update(CStateMachine*) {}

CState* CGreenOrganWormStateInit::IsWait(CStateMachine*)
{
    return CGreenOrganWormStateNormal::GetSingletonPtr();
}
