/*
 * Lets the swarm drift and drops a bomber each time the swarm's state time passes its period. Only
 * a taken hit leads out, to death or to the line forming again, and leaving stops the bomber.
 */
#include "ai/elect/locust/CLocustStateFloat.h"

#include "ai/elect/locust/CLocustManager.h"
#include "ai/elect/locust/CLocustStateDead.h"
#include "ai/elect/locust/CLocustStateStretch.h"
#include "common/runtime/Root.h"
#include "core/vuzMath.h"

bool CLocustStateFloat::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

void CLocustStateFloat::Enter(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->m_fStateTime = 0.0f;
    // Equal shares on both axes start the drift on a diagonal: a speed of 600 gives (300, -300).
    swarm->SetV(0.5f * swarm->m_fSpeed, -0.5f * swarm->m_fSpeed);
}

void CLocustStateFloat::Update(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    swarm->MoveFloat();
    swarm->TryToAttack();
    swarm->m_fStateTime += static_cast<float>(FrameIntervalTime());
    if (swarm->m_fStateTime > static_cast<float>(vuz::core::truncateSaturated<int>(swarm->m_fBumpPeriod))) {
        swarm->DropBumpLocust();
        // The state time here counts from the last drop, not from entry.
        swarm->m_fStateTime = 0.0f;
    }
    CActorState::Update(machine);
}

void CLocustStateFloat::Exit(CStateMachine* machine)
{
    CLocustManager::CastPointer(machine)->StopBump();
}

CState* CLocustStateFloat::ChangeToNextState(CStateMachine* machine)
{
    CLocustManager* swarm = CLocustManager::CastPointer(machine);
    if (!swarm->CheckAttack())
        return nullptr;
    if (swarm->GetHP() <= 0)
        return CLocustStateDead::GetSingletonPtr();
    return swarm->CheckStateChange() ? CLocustStateStretch::GetSingletonPtr() : nullptr;
}
