/*
 * Passes the state's update on to CActorState, skipping a null machine.
 */
#include "ai/intestine/ball/CShitBallJump.h"

void CShitBallJump::Update(CStateMachine* machine)
{
    if (machine)
        CActorState::Update(machine);
}
