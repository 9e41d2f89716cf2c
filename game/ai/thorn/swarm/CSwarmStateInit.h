/*
 * Declares the singleton state a swarm starts from; one object serves every swarm, so it keeps no
 * data of its own.
 */
#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Still, at once to Fly.
class CSwarmStateInit : public CActorState, public NoParamSingleton<CSwarmStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
