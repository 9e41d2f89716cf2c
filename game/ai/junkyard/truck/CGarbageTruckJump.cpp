/*
 * Runs an attack in two steps, a jump and then junk throwing, with the boss's current animation as
 * the only record of which step is on. Update swaps the animation when the jump has ended and
 * brings the junk actor into play at the same moment. Both checks give no next state until the
 * throw animation is on, so neither contact nor low HP cuts the jump short.
 */
#include "ai/junkyard/truck/CGarbageTruckJump.h"

#include "ai/junkyard/truck/CGarbageStithyState.h"
#include "ai/junkyard/truck/CGarbageTruckBoss.h"
#include "ai/junkyard/truck/CGarbageTruckManIdle.h"
#include "ai/junkyard/truck/CGarbageTruckRun.h"

namespace {

bool IsThrowing(const CGarbageTruckBoss* boss)
{
    return boss->m_curAnim == CGarbageTruckBoss::ANIM_TRUCK_THROW;
}

} // namespace

bool CGarbageTruckJump::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToShake);
    m_checkFuncs.push_back(ChangeFunctionToRun);
    return true;
}

void CGarbageTruckJump::Enter(CStateMachine* machine)
{
    CGarbageTruckBoss::CastPointer(machine)->SetAnimation(CGarbageTruckBoss::ANIM_TRUCK_JUMP, 1, true);
}

void CGarbageTruckJump::Update(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::BossOf(machine);
    boss->SetV(0.0f, 0.0f);
    if (boss->HasEnded()) {
        boss->SetAnimation(CGarbageTruckBoss::ANIM_TRUCK_THROW, -1, true);
        boss->ActivateAttachActor(true);
        boss->ChangeAttachActorState(CGarbageStithyState::GetSingletonPtr());
    }
    boss->FaceHero();
    CActorState::Update(machine);
}

void CGarbageTruckJump::Exit(CStateMachine* machine)
{
    CGarbageTruckBoss::CastPointer(machine)->ActivateAttachActor(false);
}

CState* CGarbageTruckJump::ChangeFunctionToShake(CStateMachine* machine)
{
    return IsThrowing(CGarbageTruckBoss::CastPointer(machine)) ? CGarbageTruckManIdle::ChangeFunctionToShake(machine)
                                                                : nullptr;
}

// The early return comes before CheckAttack, so no hit is applied here during the jump.
CState* CGarbageTruckJump::ChangeFunctionToRun(CStateMachine* machine)
{
    CGarbageTruckBoss* boss = CGarbageTruckBoss::CastPointer(machine);
    if (!IsThrowing(boss))
        return nullptr;
    // The hit is applied before HP is read, so it counts in this same check: with a threshold of
    // 100, a hit from 110 to 100 is enough. A boss no longer playing after it gets no next state,
    // whatever its HP.
    boss->CheckAttack();
    if (!boss->m_playing)
        return nullptr;
    return boss->GetHP() <= boss->Threshold(CGarbageTruckBoss::BOSS_RUN_HP) ? CGarbageTruckRun::GetSingletonPtr()
                                                                            : nullptr;
}
