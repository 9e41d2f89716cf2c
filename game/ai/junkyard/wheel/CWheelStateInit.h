#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The wheel's first frame after activation: it does nothing and waits on
// its line from its next update.
class CWheelStateInit : public CActorState, public NoParamSingleton<CWheelStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine*) override {}
    void Update(CStateMachine*) override {}
    void Exit(CStateMachine*) override {}
};
