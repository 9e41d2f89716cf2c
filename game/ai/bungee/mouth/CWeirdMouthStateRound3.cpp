/*
 * Runs CWeirdMouth's shared round code at the fast speed with biting on, ahead of the base state's
 * own update.
 */
#include "ai/bungee/mouth/CWeirdMouthStateRound3.h"

#include "ai/bungee/mouth/CWeirdMouth.h"

void CWeirdMouthStateRound3::Enter(CStateMachine* machine)
{
    CWeirdMouth::CastPointer(machine)->EnterRound(CWeirdMouth::FAST_SPEED, true);
}

void CWeirdMouthStateRound3::Update(CStateMachine* machine)
{
    CWeirdMouth::CastPointer(machine)->UpdateRound(CWeirdMouth::FAST_SPEED, true);
    CActorState::Update(machine);
}
