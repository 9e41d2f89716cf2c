#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Kind 0 burrowing when nobody is near, then hidden.
class CLongTongueStateInGround : public CActorState, public NoParamSingleton<CLongTongueStateInGround>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
