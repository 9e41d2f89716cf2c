/*
 * Crawls off at the signed speed the last crawl stored, then moves both machines: the perch to
 * watching, the snake to the fall.
 */
#include "ai/elect/snake/CUsbSnakeLeave.h"

#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/snake/CUsbSnakeFall.h"
#include "ai/elect/snake/CUsbSnakeFall_Group.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"

bool CUsbSnakeLeave::Init()
{
    m_checkFuncs = {ChangeFunctionToFall};
    return true;
}

void CUsbSnakeLeave::Enter(CStateMachine* machine)
{
    CAttachActor* snake = CUsbSnake::SnakeOf(machine);
    snake->SetAnimation(CUsbSnake::ANIM_CRAWL, LOOP_FOREVER, true);
    snake->SetV(small_snake_move_speed, 0.0f);
    // The perch's own wait reads this same clock, so restarting it here also counts that wait from
    // this moment.
    CUsbSnake::PerchOf(machine)->StartWait();
}

CState* CUsbSnakeLeave::ChangeFunctionToFall(CStateMachine* machine)
{
    CUsbSnake* perch = CUsbSnake::PerchOf(machine);
    if (static_cast<int>(perch->GetCurTime() - perch->GetStartWaitTime()) < time_leave)
        return nullptr;
    perch->ChangeState(CUsbSnakeFall_Group::GetSingletonPtr());
    return CUsbSnakeFall::GetSingletonPtr();
}
