/*
 * Runs a swarm's flight and decides how it ends. Enter zeroes m_flyTime, Update adds each frame's
 * interval to it, and the check leads to Dead or Turn, Dead being tested first.
 */
#include "ai/thorn/swarm/CSwarmStateFly.h"

#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/swarm/CSwarmStateDead.h"
#include "ai/thorn/swarm/CSwarmStateTurn.h"
#include "common/runtime/Root.h"

bool CSwarmStateFly::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CSwarmStateFly::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSwarmStateFly::Enter(CStateMachine* machine)
{
    CSwarm* swarm = CSwarm::CastPointer(machine);
    swarm->m_visible = true;
    swarm->SetAnimation(CSwarm::ANIM_FLY, -1, true);
    swarm->m_flyTime = 0.0f;
}

void CSwarmStateFly::Update(CStateMachine* machine)
{
    CSwarm::CastPointer(machine)->m_flyTime += static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

CState* CSwarmStateFly::ChangeFun_NextState(CStateMachine* machine)
{
    CSwarm* swarm = CSwarm::CastPointer(machine);
    // Measured before a hit or a sting can end it.
    const float distance = swarm->TargetDistance();
    // The tests short-circuit: a swarm hit this frame does not go on to sting, and Dead wins over
    // a turn due in the same frame.
    if (swarm->CheckAttack() || swarm->Attack() || swarm->IsDead())
        return CSwarmStateDead::GetSingletonPtr();
    if (swarm->m_flyTime >= SWARM_FLY_TURN_INTERVAL || distance > SWARM_FLY_RANGE)
        return CSwarmStateTurn::GetSingletonPtr();
    return nullptr;
}
