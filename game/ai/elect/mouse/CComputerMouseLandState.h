#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Dropping back; the landing shows in the last stretch and ends at the
// spawn point.
class CComputerMouseLandState : public CActorState, public NoParamSingleton<CComputerMouseLandState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToWarning(CStateMachine* machine);
};
