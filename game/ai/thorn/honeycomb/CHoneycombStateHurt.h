#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Wincing after a hit; further hits are lost.
class CHoneycombStateHurt : public CActorState, public NoParamSingleton<CHoneycombStateHurt>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // Hits taken meanwhile are forgotten.
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
