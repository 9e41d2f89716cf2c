/*
 * Brings the drifting swarm back onto a path and starts the sweep once that path has ended. Unlike
 * the other states it leaves m_fStateTime alone, since only the path decides its length.
 */
#include "ai/elect/locust/CLocustStateStretch.h"

#include "ai/elect/locust/CLocustManager.h"
#include "ai/elect/locust/CLocustStateCurve.h"
#include "ai/elect/locust/CLocustStateDead.h"

bool CLocustStateStretch::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CLocustStateStretch::Enter(CStateMachine* machine)
{
    CLocustManager::CastPointer(machine)->SetSplineStretch();
}

void CLocustStateStretch::Update(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->MoveLocustsOnSpline();
    swarm->TryToAttack();
    CActorState::Update(machine);
}

CState* CLocustStateStretch::ChangeToNextState(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    // A fatal hit in the path's last frame still leads to death, not to the sweep.
    if (swarm->CheckAttack() && swarm->GetHP() <= 0)
        return CLocustStateDead::GetSingletonPtr();
    return swarm->IsPathEnded() ? CLocustStateCurve::GetSingletonPtr() : nullptr;
}
