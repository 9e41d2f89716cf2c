/*
 * Fixes direction and speed on entry and then only follows the line, so a hero who jumps over the
 * monkey does not turn it round.
 */
#include "ai/lab/bottlemonkey/CBottleMonkeyPursueState.h"

#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyStaticFunc.h"

bool CBottleMonkeyPursueState::Init()
{
    m_checkFuncs = {CBottleMonkeyStaticFunc::ChangeToHurt, CBottleMonkeyStaticFunc::ChangeToThrow};
    return true;
}

void CBottleMonkeyPursueState::Enter(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    monkey->SetAnimation(CBottleMonkey::ANIM_RUN, -1, true);
    monkey->FaceTarget();
    const float v = CBottleMonkey::PURSUE_VELOCITY;
    monkey->SetV(monkey->IsFace2Right() ? v : -v, 0.0f);
    // An end left from an earlier run would let ChangeToThrow stop this one at once.
    monkey->m_lineEnd = CBottleMonkey::LINE_END_NONE;
    monkey->m_autoAimMask = 0;
}

void CBottleMonkeyPursueState::Update(CStateMachine* machine)
{
    CBottleMonkey::CastPointer(machine)->MoveAlongLine();
}

void CBottleMonkeyPursueState::Exit(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    monkey->SetV(0.0f, 0.0f);
    // Undoes the zero mask set in Enter; without this the monkey would stay closed to weapons
    // while throwing.
    monkey->m_autoAimMask = -1;
}
