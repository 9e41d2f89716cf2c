/*
 * Deals a single bite on entry, moves the dog under its target and returns to waiting once the
 * animation has ended, the only way out registered here.
 */
#include "ai/junkyard/dog/CDogBiting.h"

#include "ai/hero/CWeaponInfo.h"
#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogWaiting.h"

bool CDogBiting::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToWait);
    return true;
}

void CDogBiting::Enter(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    dog->SetAnimation(CDog::ANIM_BITE, 1, true);
    dog->DealAttack(dog->m_target, ACTOR_ATTACK_DOGBITE);
    // Starts at the dog's own x because GetTargetX may find no hero and its answer is not tested.
    float heroX = dog->m_pos.X;
    dog->GetTargetX(heroX);
    dog->SetPosition(heroX, dog->m_pos.Y, 0.0f);
    dog->SetV(0.0f, dog->GetV().Y);
    CDog::PlayDogSound("SFX/RINTINTN");
}

void CDogBiting::Exit(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    dog->m_lastBiteTime = dog->Now();
}

CState* CDogBiting::ChangeFunctionToWait(CStateMachine* machine)
{
    return CDog::CastPointer(machine)->HasEnded() ? CDogWaiting::GetSingletonPtr() : nullptr;
}
