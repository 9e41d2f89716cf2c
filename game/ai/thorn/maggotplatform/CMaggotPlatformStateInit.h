/*
 * Declares a resting state whose empty Update() replaces the base state's, leaving its check
 * function to start the drift.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Held still for a frame, then drifting.
class CMaggotPlatformStateInit : public CActorState, public NoParamSingleton<CMaggotPlatformStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine*) override {}

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
