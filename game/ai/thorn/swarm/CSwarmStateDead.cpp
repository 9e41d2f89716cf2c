/*
 * Parks a swarm out of play: Enter sets m_bRemoved and hides it, and the transition check names no
 * next state until that flag has been cleared elsewhere, then sends the swarm to CSwarmStateInit.
 */
#include "ai/thorn/swarm/CSwarmStateDead.h"

#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/swarm/CSwarmStateInit.h"

bool CSwarmStateDead::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CSwarmStateDead::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSwarmStateDead::Enter(CStateMachine* machine)
{
    CSwarm* swarm = CSwarm::CastPointer(machine);
    swarm->m_bRemoved = true;
    swarm->SetAnimation(CSwarm::ANIM_FLY, -1, true);
    swarm->m_visible = false;
    swarm->m_playing = false;
}

void CSwarmStateDead::Exit(CStateMachine* machine)
{
    // Attacker records gathered while hidden must not count in the next life.
    CSwarm::CastPointer(machine)->CleanAttackerInfo();
}

CState* CSwarmStateDead::ChangeFun_NextState(CStateMachine* machine)
{
    return CSwarm::CastPointer(machine)->m_bRemoved ? nullptr : CSwarmStateInit::GetSingletonPtr();
}
