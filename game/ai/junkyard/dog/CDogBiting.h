#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One bite of the target hero, the dog jumping under it; the next bite waits
// 2000 ms from the end of this one.
class CDogBiting : public CActorState, public NoParamSingleton<CDogBiting>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFunctionToWait(CStateMachine* machine);
};
