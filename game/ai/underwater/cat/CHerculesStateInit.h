#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The muscle cat's first state on activation; it walks from the next update.
class CHerculesStateInit : public CActorState, public NoParamSingleton<CHerculesStateInit>
{
public:
    bool Init() override;
    void Update(CStateMachine*) override {}

    // Always: to Patrol.
    static CState* IsPatrol(CStateMachine* machine);
};
