/*
 * Flies a note that homes in on the nearest hero. Each update settles a touch first, then a hit on
 * the note, and only then steers; a touch or a whip breaks the note and returns at once, so it
 * moves no further.
 */
#include "ai/elect/musiccat/CMusicFloatInitNoteState.h"

#include "ai/elect/musiccat/CMusicCat.h"
#include "ai/elect/musiccat/NoteMotion.h"
#include "ai/framework/AnimationLoops.h"
#include "ai/framework/CAttachActor.h"
#include "ai/framework/IActorLevel.h"
#include "ai/hero/CWeaponInfo.h"

void CMusicFloatInitNoteState::Enter(CStateMachine* machine)
{
    CAttachActor* note = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    note->SetAnimation(ANIM_FLOAT, LOOP_FOREVER, true);
    LaunchNote(*note);
}

void CMusicFloatInitNoteState::Update(CStateMachine* machine)
{
    CAttachActor* note = static_cast<CAttachActor*>(static_cast<CActor*>(machine));
    const IActorLevel* level = IActorLevel::Current();
    CActor* hero = level ? level->GetNearestMainPlayer(note, NEAR_ORIENTATION_XY) : nullptr;
    if (hero && note->GetActorColBoxInWorld().isRectCollided(hero->GetActorColBoxInWorld())) {
        hero->AddAttacker(note, WholeNumber(ENEMY_MULTIPLE * TOUCH_DAMAGE), ACTOR_ATTACK_MUSIC_NOTE);
        BreakNote(*note);
        return;
    }
    const vuz::core::vector2df dir = DirectionToNearestHero(*note);
    const AttackerInfo& hit = note->m_attacker;
    if (hit.attacker && hit.kind == WORM_ATTACK_SHOOT) {
        // The direction runs towards the shooter and the negative speed turns it round. HomeIn
        // then clamps what is left: at rate 1 a push of 100 along x gives one fast move and is cut
        // to 20 for the second.
        note->SetV(Direction(vuz::core::vector2df(note->m_pos.X, note->m_pos.Y),
                             vuz::core::vector2df(hit.attacker->m_pos.X, hit.attacker->m_pos.Y)) * -SHOT_KNOCK_SPEED);
    } else if (hit.attacker && hit.kind == WORM_ATTACK_WHIP) {
        BreakNote(*note);
        return;
    }
    const float u = NoteOwner(*note)->m_noteSpeedRate;
    // The cat's rate scales all three limits: at 2 the acceleration limit is 24, its factor 2 and
    // the speed limit 40.
    HomeIn(*this, machine, *note, dir, ACC_LIMIT * u, u, u);
}
