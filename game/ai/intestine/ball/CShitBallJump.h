#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The ball emitter at work: it stays where it is; its balls do the rest.
class CShitBallJump : public CActorState, public NoParamSingleton<CShitBallJump>
{
public:
    bool Init() override { return true; }
    void Update(CStateMachine* machine) override;
};
