/*
 * Keeps the dog hopping in place until its animation ends, a hit arrives or a hanging hero can be
 * bitten, with the hurt and bite tests borrowed from CDogWaiting.
 */
#include "ai/junkyard/dog/CDogHopping.h"

#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogWaiting.h"

bool CDogHopping::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToHurt);
    m_checkFuncs.push_back(ChangeFunctionToWait);
    m_checkFuncs.push_back(ChangeFunctionToBite);
    return true;
}

void CDogHopping::Enter(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    dog->SetAnimation(CDog::ANIM_HOP, 1, true);
    dog->SetV(0.0f, dog->GetV().Y);
    CDog::PlayDogSound("SFX/BONEBITE");
}

void CDogHopping::Update(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    // Runs on each update of the hop; a hero already hurt is passed over, so one long touch does
    // not deal damage every frame.
    dog->HurtTouchedHeroes();
    CActorState::Update(machine);
}

CState* CDogHopping::ChangeFunctionToHurt(CStateMachine* machine)
{
    return CDogWaiting::ChangeFunctionToHurt(machine);
}

CState* CDogHopping::ChangeFunctionToWait(CStateMachine* machine)
{
    return CDog::CastPointer(machine)->HasEnded() ? CDogWaiting::GetSingletonPtr() : nullptr;
}

CState* CDogHopping::ChangeFunctionToBite(CStateMachine* machine)
{
    return CDogWaiting::ChangeFunctionToBite(machine);
}
