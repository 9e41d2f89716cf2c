#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Out of play, hidden; alive again (a hatch) it starts over.
class CSwarmStateDead : public CActorState, public NoParamSingleton<CSwarmStateDead>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
