/*
 * Throws the death burst, changes the level at once and waits for the burst to end.
 * CheckInActivate of the maggot sets the flag that Update waits for.
 */
#include "ai/thorn/maggot/CMaggotStateDead.h"

#include "ai/framework/IActorLevel.h"
#include "ai/thorn/maggot/CMaggot.h"

bool CMaggotStateDead::Init()
{
    // With no check functions the state picks no successor; Exit runs when something else changes
    // the state.
    return true;
}

void CMaggotStateDead::Enter(CStateMachine* machine)
{
    CMaggot* maggot = CMaggot::CastPointer(machine);
    maggot->SetAnimation(CMaggot::ANIM_IDLE, -1, true);
    maggot->Attack(true);
    maggot->Destroy();
}

void CMaggotStateDead::Update(CStateMachine* machine)
{
    CMaggot* maggot = CMaggot::CastPointer(machine);
    if (maggot->m_bDeathThrowDone) {
        maggot->m_bRemoved = true;
        maggot->m_visible = false;
    }
    CActorState::Update(machine);
}

void CMaggotStateDead::Exit(CStateMachine* machine)
{
    CMaggot::CastPointer(machine)->CleanAttackerInfo();
    if (IActorLevel* level = IActorLevel::Current())
        level->SaveGameAchievement(0, CMaggot::ACHIEVEMENT_ID, -1, -1, true, false);
}
