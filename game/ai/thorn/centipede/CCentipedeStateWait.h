#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Waiting in place, open to no weapon; hits are lost.
class CCentipedeStateWait : public CActorState, public NoParamSingleton<CCentipedeStateWait>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine*) override {}
};
