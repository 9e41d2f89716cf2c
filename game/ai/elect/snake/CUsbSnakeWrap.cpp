/*
 * Holds the snake still for the length of the wrap, timed on the perch's clock, then frees the
 * hero and sends the perch to waiting and the snake away.
 */
#include "ai/elect/snake/CUsbSnakeWrap.h"

#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/snake/CUsbSnakeLeave.h"
#include "ai/elect/snake/CUsbSnakeWait.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"

bool CUsbSnakeWrap::Init()
{
    m_checkFuncs = {ChangeFunctionToLeave};
    return true;
}

void CUsbSnakeWrap::Enter(CStateMachine* machine)
{
    CAttachActor* snake = CUsbSnake::SnakeOf(machine);
    CUsbSnake::PerchOf(machine)->StartWait();
    snake->SetAnimation(CUsbSnake::ANIM_WRAP, LOOP_FOREVER, true);
    snake->SetV(0.0f, 0.0f);
}

CState* CUsbSnakeWrap::ChangeFunctionToLeave(CStateMachine* machine)
{
    CAttachActor* snake = CUsbSnake::SnakeOf(machine);
    CUsbSnake* perch = CUsbSnake::PerchOf(machine);
    if (static_cast<int>(perch->GetCurTime() - perch->GetStartWaitTime()) < time_snake_wrap)
        return nullptr;
    // The hero may be gone by now; the snake then leaves all the same, with no one to tell.
    if (snake->m_boundActor)
        perch->TellHero(snake->m_boundActor, CUsbSnake::SUB_RELEASE, usb_snake_wrap_damage);
    // A binding left here would send the next crawl straight back into the wrap.
    snake->m_boundActor = nullptr;
    perch->ChangeState(CUsbSnakeWait::GetSingletonPtr());
    return CUsbSnakeLeave::GetSingletonPtr();
}
