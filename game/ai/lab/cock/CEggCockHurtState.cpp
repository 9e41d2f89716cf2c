/*
 * Freezes the cock for the length of its flinch, takes the damage and picks the way back from the
 * state it came from. Enter saves the animation that a flight resumes; a cock that was not flying
 * goes into an attack instead.
 */
#include "ai/lab/cock/CEggCockHurtState.h"

#include "ai/hero/CWorm.h"
#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockAttackState.h"
#include "ai/lab/cock/CEggCockFlyState.h"

#include <algorithm>

namespace {

const int ANSWER_ATTACK_MODE = 1;

bool WasFlying(CEggCock* cock)
{
    return cock->GetPreviousState() == CEggCockFlyState::GetSingletonPtr();
}

} // namespace

bool CEggCockHurtState::Init()
{
    m_checkFuncs = {ChangeToAttack, ChangeToFly};
    return true;
}

void CEggCockHurtState::Enter(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    cock->BackUpState();
    cock->SetAnimation(CEggCock::ANIM_HURT, 1, true);
    cock->SetV(0.0f, 0.0f);
    // Gravity is off during the flinch, so a cock hit in the air hangs there; Exit turns it on
    // again.
    cock->SetA(0.0f, 0.0f);
    // A negative damage counts as 0, so a hit cannot add hit points. Just the first attacker entry
    // is read.
    cock->DecreaseHP(std::max(0, cock->GetAttackerInfo(0).damage));
    if (cock->IsDead()) {
        cock->ActiveTransferTrigger();
        cock->m_bRemoved = true;
    }
    cock->playSound("SFX/CHICKEN2", true, false, false, 0);
}

void CEggCockHurtState::Exit(CStateMachine* machine)
{
    CEggCock::CastPointer(machine)->SetA(0.0f, static_cast<float>(WORM_G));
}

CState* CEggCockHurtState::ChangeToAttack(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    if (!cock->HasEnded() || WasFlying(cock))
        return nullptr;
    // Replaces the mode rolled for the walk, and has to be set before the attack state's Enter
    // builds its stack from it.
    cock->m_attackMode = ANSWER_ATTACK_MODE;
    return CEggCockAttackState::GetSingletonPtr();
}

CState* CEggCockHurtState::ChangeToFly(CStateMachine* machine)
{
    CEggCock* cock = CEggCock::CastPointer(machine);
    return cock->HasEnded() && WasFlying(cock) ? CEggCockFlyState::GetSingletonPtr() : nullptr;
}
