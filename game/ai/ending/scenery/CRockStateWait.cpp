/*
 * Holds the rock in its waiting animation until CRock reports the end of the credits, then hands
 * over to the fall.
 */
#include "ai/ending/scenery/CRockStateWait.h"

#include "ai/ending/scenery/CRock.h"
#include "ai/ending/scenery/CRockStateFall.h"

bool CRockStateWait::Init()
{
    m_checkFuncs.push_back(ChangeToNextState);
    return true;
}

bool CRockStateWait::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CRockStateWait::Enter(CStateMachine* machine)
{
    CRock::CastPointer(machine)->SetAnimation(CRock::ANIM_WAIT, -1, true);
}

CState* CRockStateWait::ChangeToNextState(CStateMachine* machine)
{
    // The result is dropped: the call is made for its type check.
    CRock::CastPointer(machine);
    return CRock::HasCreditsEnded() ? CRockStateFall::GetSingletonPtr() : nullptr;
}
