#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Resting between hatches: once she has rested her interval and a swarm of
// her pool is free, she turns to the first hero and prepares.
class CQueenStateIdle : public CActorState, public NoParamSingleton<CQueenStateIdle>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
