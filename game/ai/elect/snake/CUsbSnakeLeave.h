#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The snake crawling away the way it came; with the built-in times the perch
// drops it again before this ends.
class CUsbSnakeLeave : public CActorState, public NoParamSingleton<CUsbSnakeLeave>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToFall(CStateMachine* machine);
};
