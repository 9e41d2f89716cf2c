/*
 * Resets the maggot's speed along both axes on entry, then passes to idle at the first check,
 * whatever the hero or attackers do.
 */
#include "ai/thorn/maggot/CMaggotStateInit.h"

#include "ai/thorn/maggot/CMaggot.h"
#include "ai/thorn/maggot/CMaggotStateIdle.h"

bool CMaggotStateInit::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CMaggotStateInit::Enter(CStateMachine* machine)
{
    CMaggot* maggot = CMaggot::CastPointer(machine);
    maggot->ResetVX();
    maggot->ResetVY();
}

CState* CMaggotStateInit::ChangeFun_NextState(CStateMachine*)
{
    return CMaggotStateIdle::GetSingletonPtr();
}
