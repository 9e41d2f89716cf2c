#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The third round: the second round's bites, following at the fast speed.
class CWeirdMouthStateRound3 : public CActorState, public NoParamSingleton<CWeirdMouthStateRound3>
{
public:
    bool Init() override { return true; }
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;
};
