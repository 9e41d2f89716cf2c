#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Kind 0 after any hit: hidden at home for its hurt delay.
class CLongTongueStateHurt : public CActorState, public NoParamSingleton<CLongTongueStateHurt>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
};
