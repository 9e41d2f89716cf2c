/*
 * Starts a swarm's life: Enter resets its speed on both axes and sets the flight animation, Update
 * does nothing, and the check names CSwarmStateFly without any condition, so nothing can hold a
 * swarm here.
 */
#include "ai/thorn/swarm/CSwarmStateInit.h"

#include "ai/thorn/swarm/CSwarm.h"
#include "ai/thorn/swarm/CSwarmStateFly.h"

bool CSwarmStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CSwarmStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CSwarmStateInit::Enter(CStateMachine* machine)
{
    CSwarm* swarm = CSwarm::CastPointer(machine);
    swarm->ResetVX();
    swarm->ResetVY();
    swarm->SetAnimation(CSwarm::ANIM_FLY, -1, true);
}

// It holds still for the frame it comes in.
void CSwarmStateInit::Update(CStateMachine*) {}

CState* CSwarmStateInit::ChangeFun_NextState(CStateMachine*)
{
    return CSwarmStateFly::GetSingletonPtr();
}
