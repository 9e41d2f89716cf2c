/*
 * Stops the perch on entry and passes it on to waiting with no condition, so the wait is timed
 * from that state's own entry.
 */
#include "ai/elect/snake/CUsbSnakeInit.h"

#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/snake/CUsbSnakeWait.h"

bool CUsbSnakeInit::Init()
{
    m_checkFuncs = {ChangeFunctionToWait};
    return true;
}

void CUsbSnakeInit::Enter(CStateMachine* machine)
{
    CUsbSnake* perch = CUsbSnake::CastPointer(machine);
    perch->SetV(0.0f, 0.0f);
    perch->SetA(0.0f, 0.0f);
}

CState* CUsbSnakeInit::ChangeFunctionToWait(CStateMachine*)
{
    return CUsbSnakeWait::GetSingletonPtr();
}
