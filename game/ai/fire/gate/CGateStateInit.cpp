/*
 * Sets the gate's animation on entry, then hurts touched heroes on each update before the base
 * state runs.
 */
#include "ai/fire/gate/CGateStateInit.h"

#include "ai/fire/gate/CGate.h"

void CGateStateInit::Enter(CStateMachine* machine)
{
    CGate::CastPointer(machine)->SetAnimation(CGate::ANIM_GATE, 1, true);
}

void CGateStateInit::Update(CStateMachine* machine)
{
    CGate::CastPointer(machine)->HurtTouchedHeroes();
    CActorState::Update(machine);
}
