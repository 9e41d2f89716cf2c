#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The second round: following at the slow speed, and biting 700 ms after the
// round began, then once a minute.
class CWeirdMouthStateRound2 : public CActorState, public NoParamSingleton<CWeirdMouthStateRound2>
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
};
