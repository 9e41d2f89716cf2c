/*
 * Stops the dog, switches on its gravity and passes it on to waiting through a check that has no
 * condition.
 */
#include "ai/junkyard/dog/CDogInit.h"

#include "ai/junkyard/dog/CDog.h"
#include "ai/junkyard/dog/CDogWaiting.h"

namespace {

// The dog's gravity, px/s^2, kept for its whole life.
const float DOG_GRAVITY = 2000.0f;

} // namespace

bool CDogInit::Init()
{
    m_checkFuncs.push_back(ChangeFunctionToWait);
    return true;
}

void CDogInit::Enter(CStateMachine* machine)
{
    CDog* dog = CDog::CastPointer(machine);
    dog->SetV(0.0f, 0.0f);
    // Positive y points down; CDogToDie clears this again.
    dog->SetA(0.0f, DOG_GRAVITY);
    CDog::PlayDogSound("SFX/BENJI");
}

CState* CDogInit::ChangeFunctionToWait(CStateMachine*)
{
    return CDogWaiting::GetSingletonPtr();
}
