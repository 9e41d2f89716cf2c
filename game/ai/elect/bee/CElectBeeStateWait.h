#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hovering still at the hover point for a moment.
class CElectBeeStateWait : public CActorState, public NoParamSingleton<CElectBeeStateWait>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
