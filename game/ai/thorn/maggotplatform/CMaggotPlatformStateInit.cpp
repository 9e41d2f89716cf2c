/*
 * Clears the platform's speed on entry and hands over to the drift at the first check.
 */
#include "ai/thorn/maggotplatform/CMaggotPlatformStateInit.h"

#include "ai/thorn/maggotplatform/CMaggotPlatform.h"
#include "ai/thorn/maggotplatform/CMaggotPlatformStateMove.h"

bool CMaggotPlatformStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CMaggotPlatformStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CMaggotPlatformStateInit::Enter(CStateMachine* machine)
{
    CMaggotPlatform* platform = CMaggotPlatform::CastPointer(machine);
    platform->ResetVX();
    platform->ResetVY();
}

CState* CMaggotPlatformStateInit::ChangeFun_NextState(CStateMachine*)
{
    // No condition is tested; the move state's Enter() is what puts the platform in play and shows
    // it.
    return CMaggotPlatformStateMove::GetSingletonPtr();
}
