/*
 * Runs the whole loop as one state whose progress is kept in the hook's phase, so the single state
 * object can serve every hook. While waiting it offers the hook to a touching companion; an answer
 * in the mailbox starts the climb, and each corner reached turns the velocity and moves the phase
 * on until the hook waits again.
 */
#include "ai/framework/mechanisms/CMoveHookStateInit.h"

#include "ai/framework/CMessagePool.h"
#include "ai/framework/IActorLevel.h"
#include "ai/framework/TQMessagePack.h"
#include "ai/framework/mechanisms/CMoveHook.h"

namespace {

// Offers the hook to the companion touching it; sent every frame of overlap.
void OfferToCompanion(CMoveHook* hook)
{
    const IActorLevel* level = IActorLevel::Current();
    CActor* companion = level ? level->GetCompanion() : nullptr;
    if (!hook->IsCollisionWithWoffel(companion))
        return;
    TQ_MESSAGE_PACK pack;
    pack.tag = TQ_MESSAGE_TAG_MOVE_HOOK;
    pack.sub = CMoveHook::OFFER_SUB;
    pack.param1 = 0;
    pack.param2 = 0;
    pack.sender = hook;
    companion->ReceiveMsg(pack);
}

} // namespace

void CMoveHookStateInit::Enter(CStateMachine* machine)
{
    CMoveHook* hook = CMoveHook::CastPointer(machine);
    hook->SetAnimation(0, 1, true);
    hook->m_phase = CMoveHook::PHASE_WAIT;
}

void CMoveHookStateInit::Update(CStateMachine* machine)
{
    CMoveHook* hook = CMoveHook::CastPointer(machine);
    // Checked before the switch, so the climb's corner test already runs in the update that finds
    // the answer, and no further offer goes out.
    if (hook->m_mailbox && hook->m_mailbox->GetMsgCount(TQ_MESSAGE_TAG_WOFFEL) > 0) {
        hook->m_phase = CMoveHook::PHASE_UP;
        hook->SetV(0.0f, -MOVEHOOK_MOVE_SPEED);
    }
    switch (hook->m_phase) {
    case CMoveHook::PHASE_WAIT:
        OfferToCompanion(hook);
        break;
    case CMoveHook::PHASE_UP:
        if (hook->MoveToUp()) {
            hook->SetV(MOVEHOOK_MOVE_SPEED, 0.0f);
            hook->m_phase = CMoveHook::PHASE_RIGHT;
        }
        break;
    case CMoveHook::PHASE_RIGHT:
        if (hook->MoveToRight()) {
            hook->SetV(0.0f, MOVEHOOK_MOVE_SPEED);
            hook->m_phase = CMoveHook::PHASE_DOWN;
        }
        break;
    case CMoveHook::PHASE_DOWN:
        if (hook->MoveToDown()) {
            hook->SetV(-MOVEHOOK_MOVE_SPEED, 0.0f);
            hook->m_phase = CMoveHook::PHASE_LEFT;
        }
        break;
    case CMoveHook::PHASE_LEFT:
        if (hook->MoveToLeft()) {
            hook->SetV(0.0f, 0.0f);
            hook->m_phase = CMoveHook::PHASE_WAIT;
        }
        break;
    default:
        break;
    }
    // Comes last so that a velocity turned at a corner counts in this same update.
    CActorState::Update(machine);
}
