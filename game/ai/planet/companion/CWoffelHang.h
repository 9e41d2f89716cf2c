#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hangs under the move hook that carries it, until the hook turns back.
class CWoffelHang : public CActorState, public NoParamSingleton<CWoffelHang>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
