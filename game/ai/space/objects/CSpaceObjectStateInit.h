#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Waits one frame (no motion at all), then flies.
class CSpaceObjectStateInit : public CActorState, public NoParamSingleton<CSpaceObjectStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Update(CStateMachine*) override {}

    static CState* CheckChange2Fly(CStateMachine* machine);
};
