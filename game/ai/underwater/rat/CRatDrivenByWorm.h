#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Running left for ever; no state of the rat leads here, a creator may.
class CRatDrivenByWorm : public CActorState, public NoParamSingleton<CRatDrivenByWorm>
{
public:
    void Enter(CStateMachine* machine) override;
};
