#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The move hook's only state: waiting for the companion, then one loop.
class CMoveHookStateInit : public CActorState, public NoParamSingleton<CMoveHookStateInit>
{
public:
    void Enter(CStateMachine* machine) override;
    // The companion's answer (re)starts the climb from wherever the hook is;
    // each phase ends at its corner; then the hook moves by its velocity.
    void Update(CStateMachine* machine) override;
};
