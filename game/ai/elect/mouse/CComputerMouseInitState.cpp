/*
 * Keeps the mouse idle at its spawn point and hands over to the warning state. Enter zeroes
 * m_stateTime, Update runs it up to the wait, and ChangeToWarning, registered in Init, reads it.
 */
#include "ai/elect/mouse/CComputerMouseInitState.h"

#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/elect/mouse/CComputerMouseWarningState.h"
#include "ai/framework/AnimationLoops.h"

bool CComputerMouseInitState::Init()
{
    m_checkFuncs = {ChangeToWarning};
    return true;
}

void CComputerMouseInitState::Enter(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    mouse->SetAnimation(CComputerMouse::ANIM_WAIT, LOOP_FOREVER, true);
    mouse->FaceHero();
    mouse->m_stateTime = 0;
}

void CComputerMouseInitState::Update(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    // The clock stops once the wait is reached, so it does not keep growing while no hero comes
    // near.
    if (static_cast<float>(mouse->m_stateTime) < computer_mouse_land_wait_time)
        mouse->UpdateStateTime();
    CActorState::Update(machine);
}

CState* CComputerMouseInitState::ChangeToWarning(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    float dx = 0.0f;
    // Without a distance dx is still 0, which would pass as a hero standing right here.
    if (static_cast<float>(mouse->m_stateTime) < computer_mouse_land_wait_time || !mouse->HeroDistance(dx))
        return nullptr;
    return dx < mouse->m_warningRange ? CComputerMouseWarningState::GetSingletonPtr() : nullptr;
}
