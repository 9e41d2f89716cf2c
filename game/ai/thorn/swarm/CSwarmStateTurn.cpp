/*
 * Shows one play of the flight animation between two stretches of CSwarmStateFly, whose Enter then
 * restarts m_flyTime.
 */
#include "ai/thorn/swarm/CSwarmStateTurn.h"

#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/swarm/CSwarmStateFly.h"

bool CSwarmStateTurn::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CSwarmStateTurn::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSwarmStateTurn::Enter(CStateMachine* machine)
{
    CSwarm* swarm = CSwarm::CastPointer(machine);
    swarm->m_visible = true;
    // The single play matters: HasEnded is the only condition that lets the check leave this
    // state.
    swarm->SetAnimation(CSwarm::ANIM_FLY, 1, true);
}

CState* CSwarmStateTurn::ChangeFun_NextState(CStateMachine* machine)
{
    return CSwarm::CastPointer(machine)->HasEnded() ? CSwarmStateFly::GetSingletonPtr() : nullptr;
}
