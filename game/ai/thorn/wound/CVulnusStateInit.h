/*
 * Declares the singleton state into which both CVulnus::Activate and CVulnus::ResetActorState put
 * a wound, ahead of CVulnusStateIdle.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Still for a frame, then Idle.
class CVulnusStateInit : public CActorState, public NoParamSingleton<CVulnusStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
