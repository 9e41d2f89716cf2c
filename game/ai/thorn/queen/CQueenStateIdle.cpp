/*
 * Counts the queen's rest in m_stateTime and moves her on to Prepare, unless a hit sends her to
 * Hurt or Dead first.
 */
#include "ai/thorn/queen/CQueenStateIdle.h"

#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStatePrepare.h"
#include "ai/thorn/queen/CQueenStaticFunc.h"
#include "common/runtime/Root.h"

bool CQueenStateIdle::Init()
{
    m_checkFuncs.push_back(ChangeFun_NextState);
    return true;
}

bool CQueenStateIdle::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQueenStateIdle::Enter(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    // Back from Hurt, which already shows it, the animation goes on.
    if (queen->m_curAnim != CQueen::ANIM_IDLE)
        queen->SetAnimation(CQueen::ANIM_IDLE, 1, true);
    queen->m_stateTime = 0.0f;
}

void CQueenStateIdle::Update(CStateMachine* machine)
{
    CQueen::CastPointer(machine)->m_stateTime += static_cast<float>(FrameIntervalTime());
    CActorState::Update(machine);
}

CState* CQueenStateIdle::ChangeFun_NextState(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    if (CState* hit = CQueenStaticFunc::StateAfterHit(queen))
        return hit;
    // The turn comes last because it changes her facing; without a hero it fails and she keeps
    // resting. The clock runs on while the pool is full: with an interval of 3000 and a swarm
    // freed at 4200, she prepares at the next check.
    if (queen->CanHatch() && queen->m_stateTime >= QUEEN_INTERVAL && CQueenStaticFunc::TurnToMainPlayer(queen))
        return CQueenStatePrepare::GetSingletonPtr();
    return nullptr;
}
