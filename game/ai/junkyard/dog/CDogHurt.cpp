/*
 * Settles the first recorded hit on entry, stops the dog's sideways movement, then leaves for
 * death or, if HP remain, for waiting.
 */
#include "ai/junkyard/dog/CDogHurt.h"

#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogToDie.h"
#include "ai/junkyard/dog/CDogWaiting.h"

bool CDogHurt::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToDie);
    m_checkFuncs.push_back(ChangeFunctionToWait);
    return true;
}

void CDogHurt::Enter(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    // Copied by value, so damage and attacker stay readable after CleanAttackerInfo.
    const AttackerInfo hit = dog->GetAttackerInfo(0);
    // Before the record goes, so that a kill scores for the hero.
    dog->SetHP(dog->GetHP() - hit.damage);
    dog->CleanAttackerInfo();
    dog->SetAnimation(CDog::ANIM_HURT, 2, true);
    dog->SetV(0.0f, dog->GetV().Y);
    // True faces left: a dog at x 100 hit from x 140 gets 100 < 140 and looks left, away from the
    // hero.
    if (hit.attacker) {
        // Turned away from the hero that hit it.
        dog->SetFace2(dog->m_pos.X < hit.attacker->m_pos.X);
        dog->GiveHPBonus(hit.attacker);
    }
    CDog::PlayDogSound("SFX/TIBBETCRY");
}

CState* CDogHurt::ChangeFunctionToDie(CStateMachine* machine)
{
    return CDog::CastPointer(machine)->IsDead() ? CDogToDie::GetSingletonPtr() : nullptr;
}

CState* CDogHurt::ChangeFunctionToWait(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    if (dog->GetHP() <= 0 || !dog->HasEnded())
        return nullptr;
    // Stamped here because CDogWaiting::Enter leaves this time alone; waits after a hop or a bite
    // add no new delay.
    dog->m_waitStartTime = dog->Now();
    return CDogWaiting::GetSingletonPtr();
}
