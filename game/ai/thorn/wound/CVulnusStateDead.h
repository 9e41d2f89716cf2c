#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Closed: it throws no more and can no longer be attacked.
class CVulnusStateDead : public CActorState, public NoParamSingleton<CVulnusStateDead>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
