#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Destroyed. It would blast the walls once its animation ends, but it
// only ever shows the endless spawn animation, so it stays here (kept).
class CElectHoneycombStateDead : public CActorState, public NoParamSingleton<CElectHoneycombStateDead>
{
public:
    bool Init() override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeToNextState(CStateMachine* machine);
};
