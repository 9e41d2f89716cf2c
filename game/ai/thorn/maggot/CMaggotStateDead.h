#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Burst and done: it lies there until every blob of its burst has left
// play, then leaves play itself; leaving the state saves achievement 12 and
// the level goes on.
class CMaggotStateDead : public CActorState, public NoParamSingleton<CMaggotStateDead>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
