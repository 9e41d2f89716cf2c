#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The boss throws a hook at its target, drifting on as it flew.
class CMindrookShoot : public CActorState, public NoParamSingleton<CMindrookShoot>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToAim(CStateMachine* machine);
};
