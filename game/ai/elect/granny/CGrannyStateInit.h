#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Where she starts and comes back to: standing under her gravity, choosing
// the patrol or the run attack.
class CGrannyStateInit : public CActorState, public NoParamSingleton<CGrannyStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeState2Move(CStateMachine* machine);
    static CState* ChangeState2RunAttack(CStateMachine* machine);
};
