/*
 * Plays the stagger once, then backs the monkey along its line until a transition takes over.
 * ChangeToHurt is not among its checks, so hits cost no health through it meanwhile.
 */
#include "ai/lab/bottlemonkey/CBottleMonkeyHurtState.h"

#include "ai/lab/bottlemonkey/CBottleMonkey.h"
#include "ai/lab/bottlemonkey/CBottleMonkeyStaticFunc.h"

bool CBottleMonkeyHurtState::Init()
{
    m_checkFuncs = {CBottleMonkeyStaticFunc::ChangeToRunAway, CBottleMonkeyStaticFunc::ChangeToPursue};
    return true;
}

void CBottleMonkeyHurtState::Enter(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    monkey->SetAnimation(CBottleMonkey::ANIM_HURT, 1, true);
    // An end noted by an earlier move would satisfy ChangeToRunAway before the monkey had backed
    // off at all.
    monkey->m_lineEnd = CBottleMonkey::LINE_END_NONE;
}

void CBottleMonkeyHurtState::Update(CStateMachine* machine)
{
    CBottleMonkey* monkey = CBottleMonkey::CastPointer(machine);
    if (monkey->m_curAnim == CBottleMonkey::ANIM_HURT && monkey->HasEnded()) {
        const float v = CBottleMonkey::HURT_BACK_VELOCITY;
        monkey->SetV(monkey->IsFace2Right() ? -v : v, 0.0f);
        monkey->SetAnimation(CBottleMonkey::ANIM_RUN, -1, true);
    }
    if (monkey->m_curAnim == CBottleMonkey::ANIM_RUN)
        monkey->MoveAlongLine();
}
