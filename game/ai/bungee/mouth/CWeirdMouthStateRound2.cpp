/*
 * Runs CWeirdMouth's shared round code at the slow speed with biting on, ahead of the base state's
 * own update.
 */
#include "ai/bungee/mouth/CWeirdMouthStateRound2.h"

#include "ai/bungee/mouth/CWeirdMouth.h"

void CWeirdMouthStateRound2::Enter(CStateMachine* machine)
{
    CWeirdMouth::CastPointer(machine)->EnterRound(CWeirdMouth::SLOW_SPEED, true);
}

void CWeirdMouthStateRound2::Update(CStateMachine* machine)
{
    CWeirdMouth::CastPointer(machine)->UpdateRound(CWeirdMouth::SLOW_SPEED, true);
    CActorState::Update(machine);
}
