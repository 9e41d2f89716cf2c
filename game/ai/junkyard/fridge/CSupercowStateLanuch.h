#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// The struck cow plays its launch once, where it stands.
class CSupercowStateLanuch : public CActorState, public NoParamSingleton<CSupercowStateLanuch>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine*) override {}
};
