/*
 * Decides when the snake drops, by time or by a hero below; the perch does the dropping and then
 * goes over to watching.
 */
#include "ai/elect/snake/CUsbSnakeWait.h"

#include "ai/elect/snake/CUsbSnake.h"
#include "ai/elect/snake/CUsbSnakeFall_Group.h"
#include "ai/framework/IActorLevel.h"

#include <cmath>

bool CUsbSnakeWait::Init()
{
    m_checkFuncs = {ChangeFunctionToFall, ChangeFunctionToDead};
    return true;
}

void CUsbSnakeWait::Enter(CStateMachine* machine)
{
    CUsbSnake* perch = CUsbSnake::CastPointer(machine);
    perch->m_autoAimMask = -1;
    perch->StartWait();
}

CState* CUsbSnakeWait::ChangeFunctionToFall(CStateMachine* machine)
{
    CUsbSnake* perch = CUsbSnake::CastPointer(machine);
    // Unsigned subtraction keeps the elapsed time right when the clock wraps round. With a delay
    // of 2000, a wait begun at 5000 ends at 7000.
    bool drop = static_cast<int>(perch->GetCurTime() - perch->GetStartWaitTime()) >= time_from_awake_to_fall;
    const IActorLevel* level = IActorLevel::Current();
    for (int i = 0; !drop && level && i < level->GetMainPlayerCount(); ++i) {
        const CActor* hero = level->GetMainPlayer(i);
        // Cut to whole pixels, so 9.9 px to either side drops the snake and 10 does not.
        drop = hero && std::fabs(std::trunc(hero->m_pos.X - perch->m_pos.X)) < CUsbSnake::DROP_DISTANCE;
    }
    if (!drop)
        return nullptr;
    perch->DropSnake();
    return CUsbSnakeFall_Group::GetSingletonPtr();
}

CState* CUsbSnakeWait::ChangeFunctionToDead(CStateMachine* machine)
{
    return CUsbSnake::CastPointer(machine)->CheckAttack();
}
