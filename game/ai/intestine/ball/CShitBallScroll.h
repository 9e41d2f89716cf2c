#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The wheel emitter at work: it stays where it is; its wheels do the rest.
class CShitBallScroll : public CActorState, public NoParamSingleton<CShitBallScroll>
{
public:
    bool Init() override { return true; }
    void Update(CStateMachine* machine) override;
};
