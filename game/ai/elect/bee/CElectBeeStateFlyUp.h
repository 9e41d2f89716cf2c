#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Climbing away from its hero until far enough from him.
class CElectBeeStateFlyUp : public CActorState, public NoParamSingleton<CElectBeeStateFlyUp>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
