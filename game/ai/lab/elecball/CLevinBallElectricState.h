#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A discharging electric ball's state: the motion step and no transitions.
// The ball shows its discharge by its visibility and never enters it.
class CLevinBallElectricState : public CActorState, public NoParamSingleton<CLevinBallElectricState>
{
public:
    void Enter(CStateMachine*) override {}
    void Exit(CStateMachine*) override {}
};
