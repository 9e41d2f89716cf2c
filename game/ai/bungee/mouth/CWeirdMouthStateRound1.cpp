/*
 * Passes the slow speed and no biting to CWeirdMouth; Update sets the velocity before running the
 * base state's update.
 */
#include "ai/bungee/mouth/CWeirdMouthStateRound1.h"

#include "ai/bungee/mouth/CWeirdMouth.h"

void CWeirdMouthStateRound1::Enter(CStateMachine* machine)
{
    CWeirdMouth::CastPointer(machine)->EnterRound(CWeirdMouth::SLOW_SPEED, false);
}

void CWeirdMouthStateRound1::Update(CStateMachine* machine)
{
    CWeirdMouth::CastPointer(machine)->UpdateRound(CWeirdMouth::SLOW_SPEED, false);
    CActorState::Update(machine);
}
