#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Entered on activation: the sweep reset, the beam off; on to Idle at once.
class CLaserCameraStateInit : public CActorState, public NoParamSingleton<CLaserCameraStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    // The camera never moves.
    void Update(CStateMachine*) override {}

    static CState* InitToWait(CStateMachine* machine);
};
