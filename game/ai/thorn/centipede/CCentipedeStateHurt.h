#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The hit of a strike taken: HP, and one drop or the death burst.
class CCentipedeStateHurt : public CActorState, public NoParamSingleton<CCentipedeStateHurt>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    // Still: nothing moves it.
    void Update(CStateMachine*) override {}
    void Exit(CStateMachine*) override {}
};
