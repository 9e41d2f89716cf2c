/*
 * Sends a wave sideways from the cat, attacking the heroes it overlaps and scaling it by its
 * distance from the cat.
 */
#include "ai/elect/musiccat/CMusicWaveNoteState.h"

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/NoteMotion.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/hero/CWeaponInfo.h"

#include <cmath>

void CMusicWaveNoteState::Enter(CStateMachine* machine)
{
    CAttachActor* wave = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    wave->SetAnimation(ANIM_WAVE, LOOP_FOREVER, true);
    StartWave(*wave, SPEED);
    // Needs the speed StartWave has just set.
    wave->SetFace2(wave->m_v.X > 0.0f);
    wave->GetRenderFX()->SetScale(0.0f, 0.0f);
}

void CMusicWaveNoteState::Exit(CStateMachine* machine)
{
    static_cast<CActor*>(machine)->GetRenderFX()->SetScale(1.0f, 1.0f);
}

void CMusicWaveNoteState::Update(CStateMachine* machine)
{
    CAttachActor* wave = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    HurtTouchedHeroes(*wave, 0, ACTOR_ATTACK_MUSIC_WAVE);
    // At 500 px on either side the scale is 2.5; at the cat it is 0, as Enter sets it.
    const float scale = std::fabs(wave->m_pos.X - NoteOwner(*wave)->m_pos.X) / SCALE_DISTANCE;
    wave->GetRenderFX()->SetScale(scale, scale);
    CActorState::Update(machine);
}
