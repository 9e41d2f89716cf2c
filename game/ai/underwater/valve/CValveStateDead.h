#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Used up: out of play until the level restarts.
class CValveStateDead : public CActorState, public NoParamSingleton<CValveStateDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
