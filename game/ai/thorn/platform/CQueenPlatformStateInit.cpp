/*
 * Clears the platform's speed on entry and passes it to the circling state at the first check,
 * without a condition.
 */
#include "ai/thorn/platform/CQueenPlatformStateInit.h"

#include "ai/thorn/platform/CQueenPlatform.h"
#include "ai/thorn/platform/CQueenPlatformStateCircle.h"

bool CQueenPlatformStateInit::Init()
{
    // This appends, so a repeated Init() needs a Release() before it to keep the check listed
    // once.
    m_checkFuncs.push_back(ChangeFun_NextState);
    return true;
}

bool CQueenPlatformStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CQueenPlatformStateInit::Enter(CStateMachine* machine)
{
    CQueenPlatform* platform = CQueenPlatform::CastPointer(machine);
    platform->ResetVX();
    platform->ResetVY();
}

CState* CQueenPlatformStateInit::ChangeFun_NextState(CStateMachine*)
{
    return CQueenPlatformStateCircle::GetSingletonPtr();
}
