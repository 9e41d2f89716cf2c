#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hidden and still for 2 s, then shown and running right, until it is near
// the princess.
class CQelFinalStateRun : public CActorState, public NoParamSingleton<CQelFinalStateRun>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
