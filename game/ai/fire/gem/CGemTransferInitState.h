#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The gem's first state, each kind its own way: a transfer gem dips under a
// landing hero and counts how long it stands, a lift gem counts towards
// starting every lift and then shuttles, a sinking gem sinks until a hero
// stops it, a resting gem stands.
class CGemTransferInitState : public CActorState, public NoParamSingleton<CGemTransferInitState>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeToRollMove(CStateMachine* machine);

private:
    static void UpdateCarrier(CStateMachine* machine);
    static void UpdateLift(CStateMachine* machine);
};
