#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The truck takes over: it jumps once, then throws junk the way it looks.
// Hits during the jump are lost.
class CGarbageTruckJump : public CActorState, public NoParamSingleton<CGarbageTruckJump>
{
public:
    // Only once the throwing has begun.
    static CState* ChangeFunctionToShake(CStateMachine* machine);
    static CState* ChangeFunctionToRun(CStateMachine* machine);

    bool Init() override;
    void Enter(CStateMachine* machine) override;
    // After the jump the throwing starts.
    void Update(CStateMachine* machine) override;
    // The junk goes out of play.
    void Exit(CStateMachine* machine) override;
};
