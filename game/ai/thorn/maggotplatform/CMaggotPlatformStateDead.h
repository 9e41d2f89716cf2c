#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Falling with its camera locks off until it is far enough from the camera
// to leave play for good.
class CMaggotPlatformStateDead : public CActorState, public NoParamSingleton<CMaggotPlatformStateDead>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    // Never changes the state: out of view it takes the platform out of play.
    static CState* ChangeFun_LeavePlay(CStateMachine* machine);
};
