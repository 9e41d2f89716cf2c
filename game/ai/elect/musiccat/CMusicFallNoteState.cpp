/*
 * Drops a note from rest under gravity, with a looping animation picked at random. It tries to
 * attack before the base update in each frame.
 */
#include "ai/elect/musiccat/CMusicFallNoteState.h"

#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/hero/CWorm.h"
#include "utility/Math.h"

void CMusicFallNoteState::Enter(CStateMachine* machine)
{
    CAttachActor* note = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    note->SetAnimation(ANIM_FIRST + Math::Rand(ANIM_LAST - ANIM_FIRST), LOOP_FOREVER, true);
    note->SetA(0.0f, static_cast<float>(WORM_G));
    note->SetV(0.0f, 0.0f);
    note->m_time = 0;
    note->m_visible = true;
    // -1 sets every bit of the mask, the opposite of the 0 BreakNote leaves.
    note->m_autoAimMask = -1;
}

void CMusicFallNoteState::Update(CStateMachine* machine)
{
    static_cast<CAttachActor*>(static_cast<CActor*>(machine))->TryToAttack();
    CActorState::Update(machine);
}
