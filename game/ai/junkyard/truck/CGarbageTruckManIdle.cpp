/*
 * Keeps the boss waiting and turning until one of two checks finds a next state. The contact check
 * is shared: the stamping and throwing states call it from their own shake checks, so a change to
 * it alters all three. The stamp check also applies the frame's hit.
 */
#include "ai/junkyard/truck/CGarbageTruckManIdle.h"

#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "ai/junkyard/truck/CGarbageTruckManShake.h"
#include "ai/junkyard/truck/CGarbageTruckManStamp.h"

bool CGarbageTruckManIdle::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToShake);
    m_checkFuncs.push_back(ChangeFunctionToStamp);
    return true;
}

void CGarbageTruckManIdle::Enter(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    boss->SetAnimation(CGarbageTruckBoss::ANIM_MAN_WAIT, -1, true);
    boss->FaceHero();
}

void CGarbageTruckManIdle::Update(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::BossOf(machine);
    // On every update the last step stays on show.
    if (boss->m_curAnim == CGarbageTruckBoss::ANIM_MAN_WAIT && boss->IsOnLastAFrame()) {
        boss->SetFace2(!boss->IsFace2Right());
        CGarbageTruckBoss::ShakeCamera();
        boss->playSound("SFX/BONK8", false, true, true, 0);
    }
    CActorState::Update(machine);
}

CState* CGarbageTruckManIdle::ChangeFunctionToShake(CStateMachine* machine)
{
    return CGarbageTruckBoss::CastPointer(machine)->IsTouchingAnyHero() ? CGarbageTruckManShake::GetSingletonPtr()
                                                                        : nullptr;
}

CState* CGarbageTruckManIdle::ChangeFunctionToStamp(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    // Kept out of the condition below, where the short circuit of || would skip the call, and the
    // HP test needs the hit already applied.
    const bool hit = boss->CheckAttack();
    if (!boss->m_playing)
        return nullptr;
    const bool low = boss->GetHP() <= boss->Threshold(CGarbageTruckBoss::BOSS_STAMP_HP);
    // Once stamping has run, a hit alone no longer brings it back; HP must be at or below the
    // threshold.
    return low || (boss->m_bNeverStamped && hit) ? CGarbageTruckManStamp::GetSingletonPtr() : nullptr;
}
