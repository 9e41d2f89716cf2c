/*
 * Holds the bee after a landed sting and hands it to the climb once its current animation reports
 * its end.
 */
#include "ai/elect/bee/CElectBeeStateAttack.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateFlyUp.h"

bool CElectBeeStateAttack::Init()
{
    m_checkFuncs = {ChangeToFlyUp};
    return true;
}

CState* CElectBeeStateAttack::ChangeToFlyUp(CStateMachine* machine)
{
    return CElectBee::CastPointer(machine)->HasEnded() ? CElectBeeStateFlyUp::GetSingletonPtr() : nullptr;
}
