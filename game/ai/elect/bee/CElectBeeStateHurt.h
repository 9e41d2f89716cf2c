#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Knocked back from the attacker, throwing sparks; no further hit reaches it
// until it goes back to what it was doing.
class CElectBeeStateHurt : public CActorState, public NoParamSingleton<CElectBeeStateHurt>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
