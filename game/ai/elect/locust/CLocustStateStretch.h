#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Forming its line again at one end of the sweep area, then sweeping.
class CLocustStateStretch : public CActorState, public NoParamSingleton<CLocustStateStretch>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    static CState* ChangeToNextState(CStateMachine* machine);
};
