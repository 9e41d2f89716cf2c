/*
 * Keeps the perch shown and playing while its snake is away; the one change it checks for itself
 * is death by a hit.
 */
#include "ai/elect/snake/CUsbSnakeFall_Group.h"

#include "ai/elect/snake/CUsbSnake.h"

bool CUsbSnakeFall_Group::Init()
{
    m_checkFuncs = {ChangeFunctionToDead};
    return true;
}

void CUsbSnakeFall_Group::Enter(CStateMachine* machine)
{
    CUsbSnake* perch = CUsbSnake::CastPointer(machine);
    perch->m_visible = true;
    perch->m_playing = true;
}

CState* CUsbSnakeFall_Group::ChangeFunctionToDead(CStateMachine* machine)
{
    return CUsbSnake::CastPointer(machine)->CheckAttack();
}
