#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The hit taken: HP lost, the dog turned away from the hero, and health
// sparkles for a hero who needs them.
class CDogHurt : public CActorState, public NoParamSingleton<CDogHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToDie(CStateMachine* machine);
    // Alive once the hurt is over; the run waits 500 ms from here.
    static CState* ChangeFunctionToWait(CStateMachine* machine);
};
