/*
 * Lifts a sinking gem again and again while every hero stays on it. Enter clears m_time, Update
 * counts it up to the tuned delay and then sets the upward speed, and ChangeToInit ends the state
 * when the last hero is off.
 */
#include "ai/fire/gem/CGemTransferRollMoveState.h"

#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/gem/CGemTransferInitState.h"
#include "common/runtime/Root.h"

bool CGemTransferRollMoveState::Init()
{
    m_checkFuncs.push_back(ChangeToInit);
    return true;
}

void CGemTransferRollMoveState::Enter(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    gem->SetAnimation(CGemTransfer::ANIM_CARRY, -1, true);
    gem->m_carryRate = 1.0f;
    gem->m_time = 0;
}

void CGemTransferRollMoveState::Update(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    CActorState::Update(machine);
    gem->ClampHeight(false);
    bool all = false;
    gem->MarkStandingHeroes(false, &all);
    const unsigned delay = static_cast<unsigned>(GEM_ROLL_DELAY_TIME);
    // One hero stepping off restarts the wait but leaves the speed alone. A finished wait is
    // cleared here a frame later, so the speed is set anew after each delay.
    if (!all || gem->m_time >= delay) {
        gem->m_time = 0;
        return;
    }
    gem->m_time += FrameIntervalTime();
    if (gem->m_time >= delay)
        gem->SetV(0.0f, GEM_ROLL_UP_SPEED);
}

CState* CGemTransferRollMoveState::ChangeToInit(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    return gem->MarkStandingHeroes(false) == 0 ? CGemTransferInitState::GetSingletonPtr() : nullptr;
}
