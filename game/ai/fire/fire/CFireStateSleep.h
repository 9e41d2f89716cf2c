#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A spout idling between bursts, a vent waiting hidden, a line fire passing
// through for one frame.
class CFireStateSleep : public CActorState, public NoParamSingleton<CFireStateSleep>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeStateToInit(CStateMachine* machine);
};
