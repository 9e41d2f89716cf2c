#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The snake wrapped round the hero who answered its grab, for 2 s; then it
// lets him go hurt.
class CUsbSnakeWrap : public CActorState, public NoParamSingleton<CUsbSnakeWrap>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToLeave(CStateMachine* machine);
};
