/*
 * Plays the wait animation once and marks the mouse removed when it ends, testing that after the
 * base update so the same frame's changes count.
 */
#include "ai/elect/mouse/CComputerMouseDeadState.h"

#include "ai/elect/mouse/CComputerMouse.h"
#include "ai/framework/AnimationLoops.h"

void CComputerMouseDeadState::Enter(CStateMachine* machine)
{
    CComputerMouse::CastPointer(machine)->SetAnimation(CComputerMouse::ANIM_WAIT, ONCE, true);
}

void CComputerMouseDeadState::Update(CStateMachine* machine)
{
    CComputerMouse* mouse = CComputerMouse::CastPointer(machine);
    CActorState::Update(machine);
    if (mouse->HasEnded())
        mouse->m_bRemoved = true;
}
