/*
 * Runs the stamping phase. Enter brings the junk actor into play with its dropping state and
 * zeroes the boss's m_stateTime, which Update uses to time a camera shake and thump to the length
 * of the animation. Exit takes the junk out of play again, whichever state follows. The checks
 * lead to the shake on contact and to the jump on low HP.
 */
#include "ai/junkyard/truck/CGarbageTruckManStamp.h"

#include "ai/junkyard/truck/CGarbageTrumpState.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "ai/junkyard/truck/CGarbageTruckJump.h"
#include "ai/junkyard/truck/CGarbageTruckManIdle.h"
#include "common/sound/CSoundManager.h"

bool CGarbageTruckManStamp::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToShake);
    m_checkFuncs.push_back(ChangeFunctionToJump);
    return true;
}

void CGarbageTruckManStamp::Enter(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    boss->SetAnimation(CGarbageTruckBoss::ANIM_MAN_STAMP, -1, true);
    boss->ActivateAttachActor(true);
    boss->ChangeAttachActorState(CGarbageTrumpState::GetSingletonPtr());
    // The wreck counts in the same field, so each state has to clear it on entry.
    boss->m_stateTime = 0;
}

void CGarbageTruckManStamp::Update(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::BossOf(machine);
    // Tells the waiting state that a hit alone is no longer a reason to stamp.
    boss->m_bNeverStamped = false;
    boss->FaceHero();
    const float pass = boss->GetCurrentAnimationTotalTime();
    if (static_cast<float>(boss->m_stateTime) < pass)
        boss->m_stateTime += static_cast<unsigned>(CGarbageTruckBoss::FrameInterval());
    // The counter restarts at 0 and drops the overshoot: with a pass of 500 ms and frames of 16
    // ms, it thumps at 512 and the 12 ms are not carried over.
    if (static_cast<float>(boss->m_stateTime) >= pass) {
        boss->m_stateTime = 0;
        CGarbageTruckBoss::ShakeCamera();
        if (CSoundManager* sounds = CSoundManager::GetSingleton())
            sounds->PlaySound("SFX/BONK8", 0, true);
    }
    CActorState::Update(machine);
}

void CGarbageTruckManStamp::Exit(CStateMachine* machine)
{
    CGarbageTruckBoss::CastPointer(machine)->ActivateAttachActor(false);
}

CState* CGarbageTruckManStamp::ChangeFunctionToShake(CStateMachine* machine)
{
    return CGarbageTruckManIdle::ChangeFunctionToShake(machine);
}

CState* CGarbageTruckManStamp::ChangeFunctionToJump(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    boss->CheckAttack();
    // Tested after the hit, which may have ended the boss's part in the fight; the jump must not
    // start then, however low the HP.
    if (!boss->m_playing)
        return nullptr;
    return boss->GetHP() <= boss->Threshold(CGarbageTruckBoss::BOSS_JUMP_HP) ? CGarbageTruckJump::GetSingletonPtr()
                                                                             : nullptr;
}
