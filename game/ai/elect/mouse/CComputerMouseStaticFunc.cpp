/*
 * Takes the attacker's damage inside a transition check, so each call with an attacker present
 * costs HP, even when no state is returned.
 */
#include "ai/elect/mouse/CComputerMouseStaticFunc.h"

#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseDeadState.h"

CState* CComputerMouseStaticFunc::ChangeToHurt(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    if (!mouse->HasAttacker())
        return nullptr;
    mouse->DecreaseHP(mouse->GetAttackerInfo(0).damage);
    return mouse->IsDead() ? CComputerMouseDeadState::GetSingletonPtr() : nullptr;
}
