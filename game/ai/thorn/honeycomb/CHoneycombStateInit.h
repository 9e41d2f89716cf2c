#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// On activation: still; the first frame looks for a hit.
class CHoneycombStateInit : public CActorState, public NoParamSingleton<CHoneycombStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    // Still: nothing moves it.
    void Update(CStateMachine*) override {}

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
