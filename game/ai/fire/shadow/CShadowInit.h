#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Lurking in place, facing the nearest hero, until one comes near after
// the pause.
class CShadowInit : public CActorState, public NoParamSingleton<CShadowInit>
{
public:
    bool Init() override;
    bool Release() override { return true; }
    void Enter(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
    void Update(CStateMachine* machine) override;

    static CState* ChangeToBite(CStateMachine* machine);
};
