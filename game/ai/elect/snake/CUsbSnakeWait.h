#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The perch with its snake on it (or crawling away): a target for every hero,
// it drops the snake when its time is up or a hero passes under it.
class CUsbSnakeWait : public CActorState, public NoParamSingleton<CUsbSnakeWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToFall(CStateMachine* machine);
    static CState* ChangeFunctionToDead(CStateMachine* machine);
};
