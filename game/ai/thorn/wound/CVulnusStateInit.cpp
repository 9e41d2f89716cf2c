/*
 * Gives a wound a motionless start: Enter resets its speed on both axes, Update does nothing, and
 * the check hands over to CVulnusStateIdle without any condition.
 */
#include "ai/thorn/wound/CVulnusStateInit.h"

#include "ai/thorn/wound/CVulnus.h"
#include "ai/thorn/wound/CVulnusStateIdle.h"

bool CVulnusStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CVulnusStateInit::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CVulnusStateInit::Enter(CStateMachine* machine)
{
    CVulnus* wound = CVulnus::CastPointer(machine);
    wound->ResetVX();
    wound->ResetVY();
}

void CVulnusStateInit::Update(CStateMachine*) {}

CState* CVulnusStateInit::ChangeFun_NextState(CStateMachine*)
{
    return CVulnusStateIdle::GetSingletonPtr();
}
