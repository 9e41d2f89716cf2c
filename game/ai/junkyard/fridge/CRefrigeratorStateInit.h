#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The refrigerator's state from its construction to its first update; on
// leaving it, it links the first cow of the level.
class CRefrigeratorStateInit : public CActorState, public NoParamSingleton<CRefrigeratorStateInit>
{
public:
    bool Init() override;
    void Exit(CStateMachine* machine) override;

    static CState* InitToWait(CStateMachine* machine);
};
