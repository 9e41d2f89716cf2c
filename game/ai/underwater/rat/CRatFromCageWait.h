#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Standing where the come-out ended, for good.
class CRatFromCageWait : public CActorState, public NoParamSingleton<CRatFromCageWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    // Nothing makes it run again.
    static CState* ChangeFunctionToRun(CStateMachine* machine);
};
