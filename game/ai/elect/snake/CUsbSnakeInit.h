#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The perch as it comes into play, still; it waits from its first update.
class CUsbSnakeInit : public CActorState, public NoParamSingleton<CUsbSnakeInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToWait(CStateMachine* machine);
};
