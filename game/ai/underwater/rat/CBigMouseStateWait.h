#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Standing still: behind the door until it opens, then at the waiting spot
// offering the ride to the heroes falling onto it.
class CBigMouseStateWait : public CActorState, public NoParamSingleton<CBigMouseStateWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Out of the door once the delay after its opening has passed, or away
    // with a rider.
    static CState* ChangeState2Move(CStateMachine* machine);
};
