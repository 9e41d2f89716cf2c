#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Rising from the spawn point to its top under the fall's deceleration.
class CComputerMouseJumpState : public CActorState, public NoParamSingleton<CComputerMouseJumpState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeToAttack(CStateMachine* machine);
};
