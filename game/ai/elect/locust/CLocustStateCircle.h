#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Once round a circle as long as the chain, then the drift.
class CLocustStateCircle : public CActorState, public NoParamSingleton<CLocustStateCircle>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeToNextState(CStateMachine* machine);
};
