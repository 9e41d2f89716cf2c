#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// On the move: walking out of the door, carrying its rider, running on after
// a crash or running off.
class CBigMouseStateMove : public CActorState, public NoParamSingleton<CBigMouseStateMove>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // At the waiting spot, once it stands on the ground.
    static CState* ChangeState2Wait(CStateMachine* machine);
};
