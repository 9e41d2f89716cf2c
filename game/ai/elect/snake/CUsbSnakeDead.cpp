/*
 * Lets the held hero go on entry, before the update that marks the perch removed, and clears its
 * attackers on leaving.
 */
#include "ai/elect/snake/CUsbSnakeDead.h"

#include "ai/elect/snake/CUsbSnake.h"

void CUsbSnakeDead::Enter(CStateMachine* machine)
{
    CUsbSnake::CastPointer(machine)->FreeHeldHero();
}

void CUsbSnakeDead::Update(CStateMachine* machine)
{
    CUsbSnake::CastPointer(machine)->m_bRemoved = true;
}

void CUsbSnakeDead::Exit(CStateMachine* machine)
{
    CUsbSnake::CastPointer(machine)->CleanAttackerInfo();
}
