/*
 * Keeps a thrown fireball animated and attacking, and takes it out of play once it is beside the
 * camera's view.
 */
#include "ai/fire/snowman/CSnowmanFireballState.h"

#include "ai/fire/snowman/CSnowMan.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/IActorLevel.h"

void CSnowmanFireballState::Enter(CStateMachine* machine)
{
    static_cast<CAttachActor*>(machine)->SetAnimation(CSnowMan::ANIM_FIREBALL, -1, true);
}

void CSnowmanFireballState::Update(CStateMachine* machine)
{
    CAttachActor* ball = static_cast<CAttachActor*>(machine);
    if (const IActorLevel* level = IActorLevel::Current()) {
        const vuz::core::rectf view = level->GetCameraRect();
        // Only x is compared, so height never ends the flight; a ball exactly on an edge still
        // counts as inside.
        if (ball->m_pos.X < view.UpperLeftCorner.X || ball->m_pos.X > view.LowerRightCorner.X)
            ball->InActivate();
    }
    // It flies on through the heroes it hurts.
    ball->TryToAttack();
    CActorState::Update(machine);
}
