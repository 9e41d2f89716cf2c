#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The gate's only state: it hurts the heroes under it and moves by its
// velocity.
class CGateStateInit : public CActorState, public NoParamSingleton<CGateStateInit>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
