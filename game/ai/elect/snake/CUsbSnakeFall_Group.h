#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The perch while its snake is off it, until the snake's cycle puts it back
// to waiting.
class CUsbSnakeFall_Group : public CActorState, public NoParamSingleton<CUsbSnakeFall_Group>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToDead(CStateMachine* machine);
};
