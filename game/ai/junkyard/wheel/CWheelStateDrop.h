#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The wheel past the end of its line: it falls under WHEEL_G from the
// velocity it had, spinning, until it leaves the view. Line messages are
// not heard any more.
class CWheelStateDrop : public CActorState, public NoParamSingleton<CWheelStateDrop>
{
public:
    bool Init() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
};
