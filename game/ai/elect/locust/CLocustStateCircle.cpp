/*
 * Flies the swarm once along the circle, testing touch with the heroes each frame, and goes over
 * to the drift when the path has ended. The state is a singleton, so its running values live in
 * the CLocustManager cast from the machine.
 */
#include "ai/elect/locust/CLocustStateCircle.h"

#include "ai/elect/locust/CLocustManager.h"
#include "ai/elect/locust/CLocustStateDead.h"
#include "ai/elect/locust/CLocustStateFloat.h"
#include "common/runtime/Root.h"

bool CLocustStateCircle::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CLocustStateCircle::Enter(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->SetSplineCircle();
    swarm->m_fStateTime = 0.0f;
}

void CLocustStateCircle::Update(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->m_fStateTime += static_cast<float>(FrameIntervalTime());
    swarm->MoveLocustsOnSpline();
    swarm->TryToAttack();
    CActorState::Update(machine);
}

CState* CLocustStateCircle::ChangeToNextState(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    // Hit points are read only after a hit was taken, and death goes before the path's end.
    if (swarm->CheckAttack() && swarm->GetHP() <= 0)
        return CLocustStateDead::GetSingletonPtr();
    return swarm->IsPathEnded() ? CLocustStateFloat::GetSingletonPtr() : nullptr;
}
