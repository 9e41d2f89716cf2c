/*
 * Closes a wound. Init registers no check function, so the state names no successor and lasts
 * until ChangeState is called from outside, as CVulnus::Activate does.
 */
#include "ai/thorn/wound/CVulnusStateDead.h"

#include "ai/thorn/wound/CVulnus.h"

bool CVulnusStateDead::Init()
{
    return true;
}

bool CVulnusStateDead::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CVulnusStateDead::Enter(CStateMachine* machine)
{
    CVulnus* wound = CVulnus::CastPointer(machine);
    wound->SetAnimation(CVulnus::ANIM_IDLE, 1, true);
    wound->m_bCanBeAttacked = false;
}

void CVulnusStateDead::Exit(CStateMachine* machine)
{
    CVulnus::CastPointer(machine)->CleanAttackerInfo();
}
