/*
 * Picks the crawl's direction once, on entry, then offers a grab to touching heroes on each
 * update. A hero who has answered shows up as the snake's bound actor, and that is what leads on
 * to the wrap. Landing and walls follow the same ground rule as the fall.
 */
#include "ai/elect/snake/CUsbSnakeMove.h"

#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/snake/CUsbSnakeFall.h"
#include "ai/elect/snake/CUsbSnakeFall_Group.h"
#include "ai/elect/snake/CUsbSnakeWrap.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/IActorLevel.h"

#include <cmath>

bool CUsbSnakeMove::Init()
{
    m_checkFuncs = {ChangeFunctionToWrap, ChangeFunctionToFall};
    return true;
}

// Towards the hero; with several, the last in the level's order decides.
void CUsbSnakeMove::Enter(CStateMachine* machine)
{
    CAttachActor* snake = CUsbSnake::SnakeOf(machine);
    const IActorLevel* level = IActorLevel::Current();
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        const CActor* hero = level->GetMainPlayer(i);
        if (!hero)
            continue;
        // The stored speed may carry the last crawl's sign, so its size is taken first and the
        // sign set anew: -60.5 gives 60, then -60 for a hero to the left or at the same x.
        const float speed = std::fabs(std::trunc(small_snake_move_speed));
        small_snake_move_speed = speed;
        if (hero->m_pos.X > snake->m_pos.X) {
            snake->SetV(speed, 0.0f);
        } else {
            small_snake_move_speed = -speed;
            snake->SetV(-speed, 0.0f);
        }
    }
}

void CUsbSnakeMove::Update(CStateMachine* machine)
{
    CAttachActor* snake = CUsbSnake::SnakeOf(machine);
    CUsbSnake* perch = CUsbSnake::PerchOf(machine);
    const IActorLevel* level = IActorLevel::Current();
    // Every hero it touches hears it while none has answered yet.
    for (int i = 0; level && i < level->GetMainPlayerCount(); ++i) {
        CActor* hero = level->GetMainPlayer(i);
        // The bound actor is tested again for each hero, so once one is bound the rest get no
        // grab.
        if (!snake->m_boundActor && snake->IsCollisionWithHero(hero))
            perch->TellHero(hero, CUsbSnake::SUB_GRAB, 0);
    }
    CActorState::Update(machine);
}

bool CUsbSnakeMove::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CUsbSnake::LandSnake(*CUsbSnake::SnakeOf(machine), other, point);
    return true;
}

CState* CUsbSnakeMove::ChangeFunctionToWrap(CStateMachine* machine)
{
    return CUsbSnake::SnakeOf(machine)->m_boundActor ? CUsbSnakeWrap::GetSingletonPtr() : nullptr;
}

// The snake stays on its crawl up to and including the limits: 1000.9 px on x is cut to 1000 and
// goes on, 1001 sends it back to the perch.
CState* CUsbSnakeMove::ChangeFunctionToFall(CStateMachine* machine)
{
    const CAttachActor* snake = CUsbSnake::SnakeOf(machine);
    CUsbSnake* perch = CUsbSnake::PerchOf(machine);
    // Whole pixels, as the distances are cut.
    if (std::fabs(std::trunc(perch->m_pos.X - snake->m_pos.X)) <= CUsbSnake::RESTART_DISTANCE_X
        && std::fabs(std::trunc(perch->m_pos.Y - snake->m_pos.Y)) <= CUsbSnake::RESTART_DISTANCE_Y)
        return nullptr;
    perch->ChangeState(CUsbSnakeFall_Group::GetSingletonPtr());
    return CUsbSnakeFall::GetSingletonPtr();
}
