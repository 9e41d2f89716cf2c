#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The crash: the wreck's animation plays with the riders hidden aboard, then
// they die with it and the level restarts.
class CSubmarineStateDead : public CActorState, public NoParamSingleton<CSubmarineStateDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
