#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Rearing with its throw for MAGGOT_HURT_TIME ms; hits meanwhile are lost.
class CMaggotStateHurt : public CActorState, public NoParamSingleton<CMaggotStateHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
