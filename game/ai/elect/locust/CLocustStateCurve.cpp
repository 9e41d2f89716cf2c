/*
 * Sweeps the swarm back and forth with no end of its own: only a taken hit leads out, to death or
 * to the circle. The state keeps no data; the swarm behind the machine holds it.
 */
#include "ai/elect/locust/CLocustStateCurve.h"

#include "ai/elect/locust/CLocustManager.h"
#include "ai/elect/locust/CLocustStateCircle.h"
#include "ai/elect/locust/CLocustStateDead.h"
#include "common/runtime/Root.h"

bool CLocustStateCurve::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CLocustStateCurve::Enter(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->SetSplineCurve();
    swarm->m_fStateTime = 0.0f;
}

void CLocustStateCurve::Update(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->MoveCurve();
    swarm->TryToAttack();
    swarm->m_fStateTime += static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

CState* CLocustStateCurve::ChangeToNextState(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    if (!swarm->CheckAttack())
        return nullptr;
    // Death is tested before the stage, so a hit that both empties the hit points and crosses a
    // threshold does not start another circle.
    if (swarm->GetHP() <= 0)
        return CLocustStateDead::GetSingletonPtr();
    return swarm->CheckStateChange() ? CLocustStateCircle::GetSingletonPtr() : nullptr;
}
