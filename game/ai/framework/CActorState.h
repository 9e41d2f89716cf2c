#pragma once

#include "ai/framework/CState.h"
#include "ai/framework/CStateMachine.h"

#include "b2Compat.h"

#include <vector>

// A state of an actor: its transitions are an ordered list of functions
// (first = most urgent) that its Init appends, and its default update moves
// the actor by its velocity and acceleration.
class CActorState : public CState
{
public:
    // The first transition that names a state wins; later ones are not asked.
    CState* GeneralCheck(CStateMachine* machine) override;
    // Moves the actor over the frame's interval and hands its new velocity
    // to its physics body.
    void Update(CStateMachine* machine) override;
    virtual void PostUpdate(CStateMachine*) {}
    virtual bool CheckCollision(CStateMachine*, b2Shape*, const b2ContactPoint*) { return false; }

    std::vector<StateCheckFunc> m_checkFuncs;
};
