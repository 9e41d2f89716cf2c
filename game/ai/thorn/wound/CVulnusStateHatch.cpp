/*
 * Performs one throw: Enter starts the animation and calls CVulnus::Attack at once, and the check
 * returns to Idle when the animation has ended.
 */
#include "ai/thorn/wound/CVulnusStateHatch.h"

#include "ai/thorn/wound/CVulnus.h"
#include "ai/thorn/wound/CVulnusStateDead.h"
#include "ai/thorn/wound/CVulnusStateIdle.h"

bool CVulnusStateHatch::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

bool CVulnusStateHatch::Release()
{
    m_checkFuncs.clear();
    return true;
}

void CVulnusStateHatch::Enter(CStateMachine* machine)
{
    CVulnus* wound = CVulnus::CastPointer(machine);
    wound->SetAnimation(CVulnus::ANIM_THROW, 1, true);
    wound->Attack();
}

CState* CVulnusStateHatch::ChangeFun_NextState(CStateMachine* machine)
{
    CVulnus* wound = CVulnus::CastPointer(machine);
    // Tested first, so a hit in the animation's last frame closes the wound.
    if (wound->CheckAttack())
        return CVulnusStateDead::GetSingletonPtr();
    return wound->HasEnded() ? CVulnusStateIdle::GetSingletonPtr() : nullptr;
}
