#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Burst, then falling out of the picture until the removal height.
class CUfoStateDead : public CActorState, public NoParamSingleton<CUfoStateDead>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
