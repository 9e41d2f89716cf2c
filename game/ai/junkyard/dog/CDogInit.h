#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The dog's first frame after activation: its gravity is set, it barks, and
// it goes on to wait at once.
class CDogInit : public CActorState, public NoParamSingleton<CDogInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFunctionToWait(CStateMachine* machine);
};
