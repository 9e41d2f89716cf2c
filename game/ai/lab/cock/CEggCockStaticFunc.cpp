/*
 * Lets several states share one test that leads to the hurt state when the cock has an attacker.
 */
#include "ai/lab/cock/CEggCockStaticFunc.h"

#include "ai/lab/cock/CEggCock.h"
#include "ai/lab/cock/CEggCockHurtState.h"

CState* CEggCockStaticFunc::ChangeToHurt(CStateMachine* machine)
{
    return CEggCock::CastPointer(machine)->HasAttacker() ? CEggCockHurtState::GetSingletonPtr() : nullptr;
}
