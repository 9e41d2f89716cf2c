#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Waiting at the spawn point, facing the nearest hero, until the wait is over
// and a hero stands within the warning range.
class CComputerMouseInitState : public CActorState, public NoParamSingleton<CComputerMouseInitState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToWarning(CStateMachine* machine);
};
