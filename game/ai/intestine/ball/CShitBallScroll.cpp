/*
 * Passes the state's update on to CActorState, skipping a null machine.
 */
#include "ai/intestine/ball/CShitBallScroll.h"

void CShitBallScroll::Update(CStateMachine* machine)
{
    if (machine)
        CActorState::Update(machine);
}
