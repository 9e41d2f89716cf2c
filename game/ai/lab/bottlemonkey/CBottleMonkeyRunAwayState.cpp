#include "ai/lab/bottlemonkey/CBottleMonkeyRunAwayState.h"

#include "ai/lab/bottlemonkey/CBottleMonkey.h"

void CBottleMonkeyRunAwayState::Enter(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    const float v = CBottleMonkey::RUNAWAY_VELOCITY_X;
    monkey->SetV(monkey->IsFace2Right() ? v : -v, 0.0f);
    monkey->SetAnimation(CBottleMonkey::ANIM_RUN, -1, true);
    monkey->m_lineEnd = CBottleMonkey::LINE_END_NONE;
}

void CBottleMonkeyRunAwayState::Update(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    // Once off the line's end it only rises; following the line again would
    // pull it back onto the end.
    if (monkey->m_lineEnd == CBottleMonkey::LINE_END_NONE) {
        monkey->MoveAlongLine();
        if (monkey->m_lineEnd == CBottleMonkey::LINE_END_NONE)
            return;
        monkey->SetV(0.0f, CBottleMonkey::RUNAWAY_VELOCITY_Y);
    }
    CActorState::Update(machine);
}
