/*
 * Throws the fan on entry and holds the maggot rearing until its own timer reaches
 * MAGGOT_HURT_TIME, then returns to idle. CheckAttack is not called here, so hits cost nothing.
 */
#include "ai/thorn/maggot/CMaggotStateHurt.h"

#include "ai/framework/IActorLevel.h"
#include "ai/thorn/maggot/CMaggot.h"
#include "ai/thorn/maggot/CMaggotStateIdle.h"
#include "common/runtime/UniqueTimer.h"

bool CMaggotStateHurt::Init()
{
    m_checkFuncs = {ChangeFun_NextState};
    return true;
}

void CMaggotStateHurt::Enter(CStateMachine* machine)
{
    CMaggot* maggot = CMaggot::CastPointer(machine);
    maggot->SetAnimation(CMaggot::ANIM_HURT, 1, true);
    maggot->m_hurtTime = 0.0f;
    const IActorLevel* level = IActorLevel::Current();
    // Without main player 0 it still rears, but throws nothing.
    if (level && level->GetMainPlayerCount() > 0 && level->GetMainPlayer(0))
        maggot->Attack(false);
}

void CMaggotStateHurt::Update(CStateMachine* machine)
{
    CMaggot* maggot = CMaggot::CastPointer(machine);
    if (maggot->m_pTimer)
        maggot->m_hurtTime += static_cast<float>(maggot->m_pTimer->GetIntervalTime());
    CActorState::Update(machine);
}

void CMaggotStateHurt::Exit(CStateMachine* machine)
{
    // Drops the hits gathered while rearing, or idle would count them on its first check.
    CMaggot::CastPointer(machine)->CleanAttackerInfo();
}

CState* CMaggotStateHurt::ChangeFun_NextState(CStateMachine* machine)
{
    // With 500 ms and frames of 16, it stays at 496 and leaves at 512.
    return MAGGOT_HURT_TIME <= CMaggot::CastPointer(machine)->m_hurtTime ? CMaggotStateIdle::GetSingletonPtr()
                                                                          : nullptr;
}
