#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The cat shoots; the fire ball leaves as the state is left.
class CSkarnixShooting : public CActorState, public NoParamSingleton<CSkarnixShooting>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFunctionToAim(CStateMachine* machine);
    static CState* ChangeFunctionToEscape(CStateMachine* machine);
};
