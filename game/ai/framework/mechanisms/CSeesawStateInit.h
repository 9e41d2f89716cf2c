#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The seesaw at rest at its level angle, until a hero steps on the press
// plate or lands on the sway plank.
class CSeesawStateInit : public CActorState, public NoParamSingleton<CSeesawStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    // A main player, in index order, upon a press plate is marked on it.
    static CState* CheckPress(CStateMachine* machine);
    static CState* CheckSway(CStateMachine* machine);
};
