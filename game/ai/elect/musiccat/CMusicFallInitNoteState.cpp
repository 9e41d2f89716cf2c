/*
 * Steers a homing note and lets hits bring it down. The current animation doubles as the note's
 * state: Update steers only in ANIM_HOMING, and CheckCollision breaks the note only in
 * ANIM_FALLING. m_time holds the ms since the last shot while it staggers.
 */
#include "ai/elect/musiccat/CMusicFallInitNoteState.h"

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/NoteMotion.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/Physics.h"
#include "ai/hero/CWeaponInfo.h"
#include "ai/hero/CWorm.h"
#include "common/runtime/Root.h"

void CMusicFallInitNoteState::Enter(CStateMachine* machine)
{
    CAttachActor* note = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    note->SetAnimation(ANIM_HOMING, LOOP_FOREVER, true);
    LaunchNote(*note);
}

void CMusicFallInitNoteState::Exit(CStateMachine* machine)
{
    static_cast<CActor*>(machine)->GetRenderFX()->SetScale(1.0f, 1.0f);
}

void CMusicFallInitNoteState::Update(CStateMachine* machine)
{
    CAttachActor* note = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    HurtTouchedHeroes(*note, 0, ACTOR_ATTACK_MUSIC_NOTE);
    const AttackerInfo& hit = note->m_attacker;
    if (hit.attacker && hit.kind == WORM_ATTACK_SHOOT) {
        // Started only once, because restarting it on each shot would keep the stagger from
        // reaching its end.
        if (note->m_curAnim != ANIM_STAGGER)
            note->SetAnimation(ANIM_STAGGER, ONCE, true);
        // With shots 100 ms apart the time is set back before it passes 150, so the stagger goes
        // on; a longer pause sends the note back to homing.
        note->m_time = 0;
    } else if (hit.attacker && hit.kind == WORM_ATTACK_WHIP) {
        note->SetV(Direction(BoxCentre(note->GetActorColBoxInWorld()),
                             BoxCentre(hit.attacker->GetActorColBoxInWorld())) *
                   -WHIP_KNOCK_SPEED);
    } else if (!hit.attacker && note->m_curAnim == ANIM_STAGGER) {
        note->m_time += FrameIntervalTime();
        // The end is tested before the window, so a stagger that finishes just as the window runs
        // out still becomes a fall.
        if (note->HasEnded()) {
            note->SetAnimation(ANIM_FALLING, LOOP_FOREVER, true);
            note->SetA(0.0f, static_cast<float>(WORM_G / 3));
        } else if (note->m_time > STAGGER_WINDOW) {
            note->SetAnimation(ANIM_HOMING, LOOP_FOREVER, true);
        }
    }
    // HomeIn sets the acceleration itself, so running it on a falling note would replace the pull
    // set above.
    if (note->m_curAnim == ANIM_HOMING)
        HomeIn(*this, machine, *note, DirectionToNearestHero(*note), ACC_LIMIT, 1.0f, NoteOwner(*note)->m_noteSpeedRate);
    CActorState::Update(machine);
}

bool CMusicFallInitNoteState::CheckCollision(CStateMachine* machine, b2Shape* other, const b2ContactPoint* point)
{
    CAttachActor* note = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    if (other && point && (other->GetFilterData().categoryBits & PHY_BOX_TYPE_GROUND) && point->separation != 0.0f &&
        note->m_curAnim == ANIM_FALLING)
        BreakNote(*note);
    return true;
}
