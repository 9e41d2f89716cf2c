#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Held still for the frame it is activated in; then circling.
class CQueenPlatformStateInit : public CActorState, public NoParamSingleton<CQueenPlatformStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine*) override {}

    static CState* ChangeFun_NextState(CStateMachine* machine);
};
