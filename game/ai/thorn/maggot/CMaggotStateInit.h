/*
 * Gives the maggot a still start before idle takes over and hits begin to count.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One still frame after activation, then idle.
class CMaggotStateInit : public CActorState, public NoParamSingleton<CMaggotStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    // Empty, so CActorState::Update does not run here.
    void Update(CStateMachine*) override {}

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
