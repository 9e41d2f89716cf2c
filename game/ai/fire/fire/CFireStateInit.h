#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A fire's show: a spout's or vent's burst, a rolling fire waking up, a line
// fire lighting its flames.
class CFireStateInit : public CActorState, public NoParamSingleton<CFireStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeStateToSleepOrRoll(CStateMachine* machine);
};
