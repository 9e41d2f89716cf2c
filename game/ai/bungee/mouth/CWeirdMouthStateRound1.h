#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The first round: it only follows its hero at the slow speed.
class CWeirdMouthStateRound1 : public CActorState, public NoParamSingleton<CWeirdMouthStateRound1>
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
};
