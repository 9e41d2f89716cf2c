#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A sinking gem rising under heroes who all stay on it.
class CGemTransferRollMoveState : public CActorState, public NoParamSingleton<CGemTransferRollMoveState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // Back to the first state once nobody stands on the gem (this state's
    // and the transfer state's transition).
    static CState* ChangeToInit(CStateMachine* machine);
};
