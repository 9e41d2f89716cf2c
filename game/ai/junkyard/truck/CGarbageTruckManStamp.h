#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The man stamps on the truck, shaking the view on every pass of his
// animation, while junk drops from the top of the view onto the heroes.
class CGarbageTruckManStamp : public CActorState, public NoParamSingleton<CGarbageTruckManStamp>
{
public:
    bool Init() override;
    // The junk starts dropping.
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    // The junk goes out of play with the stamping.
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFunctionToShake(CStateMachine* machine);
    // HP at or below the jump threshold; a hit counts first.
    static CState* ChangeFunctionToJump(CStateMachine* machine);
};
