#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Withdrawing after a strike; hits are lost.
class CCentipedeStateBack : public CActorState, public NoParamSingleton<CCentipedeStateBack>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    // Still: nothing moves it.
    void Update(CStateMachine*) override {}
    void Exit(CStateMachine*) override {}
};
