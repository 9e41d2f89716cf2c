/*
 * Stands between the hover and the dive, setting no animation or motion, so it waits on whatever
 * the state before left playing.
 */
#include "ai/elect/bee/CElectBeeStatePrepare.h"

#include "ai/elect/bee/CElectBee.h"
#include "ai/elect/bee/CElectBeeStateFlyDown.h"

bool CElectBeeStatePrepare::Init()
{
    m_checkFuncs = {ChangeToNextState};
    return true;
}

CState* CElectBeeStatePrepare::ChangeToNextState(CStateMachine* machine)
{
    CElectBee* bee = CElectBee::CastPointer(machine);
    // Read first, so a hit on the animation's last frame cancels the dive.
    if (CState* hit = bee->HitState())
        return hit;
    if (bee->HasEnded())
        return CElectBeeStateFlyDown::GetSingletonPtr();
    return nullptr;
}
