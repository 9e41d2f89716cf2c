#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Kind 0 hopping in place while a hero is a little too far to lash.
class CLongTongueStateJump : public CActorState, public NoParamSingleton<CLongTongueStateJump>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
