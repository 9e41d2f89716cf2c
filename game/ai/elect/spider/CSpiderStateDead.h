#pragma once

#include "ai/framework/CActorState.h"
#include "common/base/NoParamSingleton.h"

// Falling dead; taken out with a puff where it lands on ground. No way out.
class CSpiderStateDead : public CActorState, public NoParamSingleton<CSpiderStateDead>
{
public:
    void Enter(CStateMachine* machine) override;
    void Update(CStateMachine* machine) override;
    void Exit(CStateMachine* machine) override;
};
