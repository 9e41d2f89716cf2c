/*
 * Keeps the queen asleep, her speed cleared, until she has HP; then Idle takes over.
 */
#include "ai/thorn/queen/CQueenStateInit.h"

#include "ai/thorn/queen/CQueen.h"
#include "ai/thorn/queen/CQueenStateIdle.h"

bool CQueenStateInit::Init()
{
    m_checkFuncs.push_back(ChangeFun_NextState);
    return true;
}

bool CQueenStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQueenStateInit::Enter(CStateMachine* machine)
{
    CQueen* queen = CQueen::CastPointer(machine);
    queen->SetAnimation(CQueen::ANIM_START, 1, true);
    queen->ResetVX();
    queen->ResetVY();
}

CState* CQueenStateInit::ChangeFun_NextState(CStateMachine* machine)
{
    // Only HP is asked, not the animation's end, so she can wake in the middle of ANIM_START.
    return CQueen::CastPointer(machine)->GetHP() > 0 ? CQueenStateIdle::GetSingletonPtr() : nullptr;
}
