#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Falling until it lands on ordinary ground and bursts.
class CHoneycombStateDead : public CActorState, public NoParamSingleton<CHoneycombStateDead>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    // Hits taken meanwhile are forgotten.
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
