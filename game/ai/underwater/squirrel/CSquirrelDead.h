#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Gone in a puff: out of play until the level resets it.
class CSquirrelDead : public CActorState, public NoParamSingleton<CSquirrelDead>
{
public:
    bool Init() override;
    void Enter(CStateMachine* machine) override;
};
