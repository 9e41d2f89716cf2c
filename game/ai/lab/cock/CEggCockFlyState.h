#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cock takes off, locks to the nearest line of the level and glides
// along it toward its target, re-aiming now and then; after its glide time
// it lets go of the line, falls and lands. A hurt in the air comes back here
// with the animation it broke off.
class CEggCockFlyState : public CActorState, public NoParamSingleton<CEggCockFlyState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The landing is over.
    static CState* ChangeToWalk(CStateMachine* machine);
};
