#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The monkey runs after its target along its line; no weapon hits it meanwhile.
class CBottleMonkeyPursueState : public CActorState, public NoParamSingleton<CBottleMonkeyPursueState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
