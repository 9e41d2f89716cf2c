#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// A hero touched the truck: the man shakes it, hurting and throwing off
// every hero who touches it. On every difficulty but the easiest the boss is
// back at full HP; on the easiest its HP becomes the base the phases are
// scaled from.
class CGarbageTruckManShake : public CActorState, public NoParamSingleton<CGarbageTruckManShake>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    // The shake is over and nobody touches the truck.
    static CState* ChangeFunctionToIdle(CStateMachine* machine);
};
