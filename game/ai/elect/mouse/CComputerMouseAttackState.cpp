/*
 * Times the mouse's attack: Enter stops the vertical motion and restarts the state clock, Update
 * advances it and fires, and ChangeToLand ends the attack at the attack time.
 */
#include "ai/elect/mouse/CComputerMouseAttackState.h"

#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseLandState.h"
#include "ai/elect/mouse/CComputerMouseStaticFunc.h"

bool CComputerMouseAttackState::Init()
{
    m_checkFuncs = {ChangeToLand, CComputerMouseStaticFunc::ChangeToHurt};
    return true;
}

void CComputerMouseAttackState::Enter(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    mouse->ResetVY();
    mouse->m_stateTime = 0;
    mouse->FaceHero();
}

// Fires in the one frame whose step passes the fire time.
void CComputerMouseAttackState::Update(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    const int before = mouse->m_stateTime;
    mouse->UpdateStateTime();
    // With a fire time of 300, a step from 288 to 304 fires. A step ending exactly on 300 does
    // not, but the next one, starting there, does.
    if (before <= mouse->m_fireTime && mouse->m_fireTime < mouse->m_stateTime)
        mouse->Fire();
    mouse->FaceHero();
    CActorState::Update(machine);
}

// Takes the camera out of play however the state is left, including when hurt cuts the attack
// short.
void CComputerMouseAttackState::Exit(CStateMachine* machine)
{
    CComputerMouse::CastPointer(machine)->EndFire();
}

CState* CComputerMouseAttackState::ChangeToLand(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    return mouse->m_stateTime >= mouse->m_attackTime ? CComputerMouseLandState::GetSingletonPtr() : nullptr;
}
