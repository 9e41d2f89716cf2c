#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Dying in place; gone when the animation ended.
class CComputerMouseDeadState : public CActorState, public NoParamSingleton<CComputerMouseDeadState>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
