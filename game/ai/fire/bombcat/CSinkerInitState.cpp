/*
 * Arms a pooled sinker for one fall, then lets it attack until its ground flag is set.
 */
#include "ai/fire/bombcat/CSinkerInitState.h"

#include "ai/fire/bombcat/CBombCat.h"
#include "ai/framework/CAttachActor.h"

void CSinkerInitState::Enter(CStateMachine* machine)
{
    CAttachActor* sinker = dynamic_cast<CAttachActor*>(machine);
    if (!sinker)
        return;
    sinker->SetAnimation(CBombCat::ANIM_SINKER, 1, true);
    sinker->SetA(0.0f, CBombCat::DROP_GRAVITY);
    // The actor is reused, so the speed of its last fall must go. Its start position is not set
    // here.
    sinker->SetV(0.0f, 0.0f);
    sinker->m_visible = true;
    sinker->m_bCollide = true;
    sinker->m_autoAimMask = -1;
    sinker->m_bOnGround = false;
}

void CSinkerInitState::Update(CStateMachine* machine)
{
    CAttachActor* sinker = dynamic_cast<CAttachActor*>(machine);
    if (sinker) {
        // Landing is tested first, so a sinker on the ground no longer attacks.
        if (sinker->m_bOnGround)
            sinker->m_visible = false;
        else if (sinker->m_visible)
            sinker->TryToAttack();
    }
    CActorState::Update(machine);
}
