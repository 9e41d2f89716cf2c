#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Hanging at its start below the spawn point; lets down at once.
class CSpiderStateInit : public CActorState, public NoParamSingleton<CSpiderStateInit>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
