#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The splash; then the drop is free again.
class CVenomStateDead : public CActorState, public NoParamSingleton<CVenomStateDead>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
    static CState* ChangeFun_NextState(CStateMachine* machine);
};
