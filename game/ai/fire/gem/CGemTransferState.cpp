/*
 * Carries heroes at the full rate with the trigger above switched on. It borrows ChangeToInit to
 * leave when nobody stands, and the first state's Enter switches the trigger off again.
 */
#include "ai/fire/gem/CGemTransferState.h"

#include "ai/fire/gem/CGemTransfer.h"
#include "ai/fire/gem/CGemTransferRollMoveState.h"

bool CGemTransferState::Init()
{
    m_checkFuncs.push_back(CGemTransferRollMoveState::ChangeToInit);
    return true;
}

void CGemTransferState::Enter(CStateMachine* machine)
{
    CGemTransfer* gem = CGemTransfer::CastPointer(machine);
    gem->SetAnimation(CGemTransfer::ANIM_CARRY, -1, true);
    gem->m_carryRate = 1.0f;
    gem->EnableAttachTrigger(true);
}

void CGemTransferState::Update(CStateMachine* machine)
{
    CActorState::Update(machine);
    CGemTransfer::CastPointer(machine)->ClampHeight(true);
}
