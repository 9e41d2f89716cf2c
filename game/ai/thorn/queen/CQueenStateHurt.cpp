/*
 * Holds the queen in her flinch until her own clock, m_stateTime, reaches QUEEN_HURT_TIME, then
 * returns her to Idle. The transition asks only the time, so a new hit neither restarts nor
 * lengthens the flinch.
 */
#include "ai/thorn/queen/CQueenStateHurt.h"

#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateIdle.h"
#include "common/runtime/Root.h"

bool CQueenStateHurt::Init()
{
    m_checkFuncs.push_back(ChangeFun_NextState);
    return true;
}

bool CQueenStateHurt::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQueenStateHurt::Enter(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    queen->SetAnimation(CQueen::ANIM_HURT, 1, true);
    queen->m_stateTime = 0.0f;
    queen->playSound("SFX/DEMON", true, true, true, 0);
}

void CQueenStateHurt::Update(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    queen->m_stateTime += static_cast<float>(FrameIntervalTime());
    // When the flinch animation is shorter than the hurt time, she idles for the rest of it.
    if (queen->HasEnded())
        queen->SetAnimation(CQueen::ANIM_IDLE, 1, true);
    CActorState::Update(machine);
}

void CQueenStateHurt::Exit(CStateMachine* machine)
{
    // Drops the attackers gathered meanwhile, so that Idle's hit check does not charge her for
    // them.
    CQueen::CastPointer(machine)->CleanAttackerInfo();
}

CState* CQueenStateHurt::ChangeFun_NextState(CStateMachine* machine)
{
    return CQueen::CastPointer(machine)->m_stateTime >= QUEEN_HURT_TIME ? CQueenStateIdle::GetSingletonPtr()
                                                                          : nullptr;
}
