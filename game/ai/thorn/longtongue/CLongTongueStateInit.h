#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Kind 0 on activation: hidden in the ground until a hero comes near.
class CLongTongueStateInit : public CActorState, public NoParamSingleton<CLongTongueStateInit>
{
public:
    bool Init() override;
    bool Release() override;
    void Enter(CStateMachine* machine) override;
};
