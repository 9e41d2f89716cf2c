#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Courting the princess (103, 104, five heart beats 105, 106) and running
// her crown's bounces until it rests.
class CQelFinalStateMeet : public CActorState, public NoParamSingleton<CQelFinalStateMeet>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
