/*
 * Starts the snake's run from the perch: entry resets its motion, look and collision, contacts go
 * to the ground rule shared with the crawl, and the check function watches the ground flag to hand
 * over.
 */
#include "ai/elect/snake/CUsbSnakeFall.h"

#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/snake/CUsbSnakeMove.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"

bool CUsbSnakeFall::Init()
{
    m_checkFuncs = {ChangeFunctionToMove};
    return true;
}

void CUsbSnakeFall::Enter(CStateMachine* machine)
{
    CAttachActor* snake = CUsbSnake::SnakeOf(machine);
    const CUsbSnake* perch = CUsbSnake::PerchOf(machine);
    snake->SetAnimation(CUsbSnake::ANIM_CRAWL, LOOP_FOREVER, true);
    snake->SetV(0.0f, 0.0f);
    snake->SetA(0.0f, gravity_a);
    snake->m_visible = true;
    snake->m_playing = true;
    snake->m_collideType = CAttachActor::COLLIDE_LAND;
    snake->m_bCollide = true;
    snake->m_autoAimMask = -1;
    // Cleared on each drop, since a flag still set from an earlier landing would end the fall
    // before any contact.
    snake->m_bOnGround = false;
    snake->SetPosition(perch->m_pos.X, perch->m_pos.Y, 0.0f);
}

bool CUsbSnakeFall::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CUsbSnake::LandSnake(*CUsbSnake::SnakeOf(machine), other, point);
    return true;
}

CState* CUsbSnakeFall::ChangeFunctionToMove(CStateMachine* machine)
{
    return CUsbSnake::SnakeOf(machine)->m_bOnGround ? CUsbSnakeMove::GetSingletonPtr() : nullptr;
}
