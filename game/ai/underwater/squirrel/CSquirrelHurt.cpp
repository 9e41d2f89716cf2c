/*
 * Starts the flinch on entry and returns to the wait state once it has ended; that state then sets
 * gravity, animation and facing anew.
 */
#include "ai/underwater/squirrel/CSquirrelHurt.h"

#include "ai/underwater/squirrel/CSquirrel.h"
#include "ai/underwater/squirrel/CSquirrelWait.h"

bool CSquirrelHurt::Init()
{
    m_checkFuncs.push_back(ChangeState2Wait);
    return true;
}

void CSquirrelHurt::Enter(CStateMachine* machine)
{
    CSquirrel::CastPointer(machine)->SetAnimation(CSquirrel::ANIM_FLINCH, 1, true);
}

CState* CSquirrelHurt::ChangeState2Wait(CStateMachine* machine)
{
    return CSquirrel::CastPointer(machine)->HasEnded() ? CSquirrelWait::GetSingletonPtr() : nullptr;
}
