#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// One throw, venom or egg; any hit kills it.
class CVulnusStateHatch : public CActorState, public NoParamSingleton<CVulnusStateHatch>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
