#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A thrown fire ball: hidden for its wait, then flying until it lands.
class CFireStateBall : public CActorState, public NoParamSingleton<CFireStateBall>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeStateToRoll(CStateMachine* machine);
};
